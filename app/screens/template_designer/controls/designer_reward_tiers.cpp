/*
 * Edits the rewards given at certain stamp counts, as rows of threshold, badge and reward text. A
 * control's handler takes tiers_, completes it with the final tier, applies its one change and
 * passes the new list to report(), which only calls onChanged_. tiers_ itself changes in
 * setTiers() alone, so the owner has to hand the accepted list back; otherwise the next edit
 * starts from the old one and loses the last. setTiers() then reuses rows by their key, so typing
 * goes on in the same box.
 */
#include "app/screens/template_designer/controls/designer_reward_tiers.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/link_texts.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <set>

namespace merovin {
namespace {

// Fits "20%" exactly.
inline constexpr int kBadgeMax = 3;
inline constexpr int kRewardMax = 120;

// A moved tier gets a new key and so a new row: 5 changed to 7 turns "reward-tier-5" into
// "reward-tier-7". The final tier's key leaves out the threshold, so its row survives a count
// going from 10 to 12.
QString rowKey(const RewardTier& tier, bool final)
{
    return final ? QStringLiteral("reward-tier-final") : QStringLiteral("reward-tier-%1").arg(tier.threshold);
}

// The shared columns: threshold, stamp text, reward (the rest) and the remove button.
QHBoxLayout* columns(QWidget* host)
{
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(QMargins());
    row->setSpacing(kDesignerMetrics.smallGap);
    return row;
}

QWidget* fixedCell(QWidget* content, int width)
{
    content->setFixedWidth(width);
    return content;
}

} // namespace

DesignerRewardTiers::DesignerRewardTiers(std::vector<RewardTier> tiers, int stampCount, TiersChanged onChanged,
                                         QWidget* parent)
    : QWidget(parent), stampCount_(stampCount), onChanged_(std::move(onChanged)), rows_(new QVBoxLayout())
{
    setObjectName(QStringLiteral("reward-tiers"));
    const ScreenTexts texts(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(kDesignerMetrics.smallGap);
    column->addWidget(new MerovinText(texts::wizardTiersTitle(*texts), merovinFont(MerovinFontRole::labelStrong),
                                      palette::color(palette::kLight), 1));
    column->addWidget(new MerovinText(texts::wizardTiersSubtitle(*texts), merovinFont(MerovinFontRole::caption),
                                      palette::color(palette::kSecondary), 0));
    auto* headings = new QWidget();
    QHBoxLayout* heads = columns(headings);
    const auto heading = [](const QString& text) {
        return new MerovinText(text, merovinFont(MerovinFontRole::captionStrong), palette::color(palette::kSecondary),
                               1);
    };
    heads->addWidget(fixedCell(heading(texts::rewardTierAtStamp(*texts)), kDesignerMetrics.tierThresholdWidth));
    heads->addWidget(fixedCell(heading(texts::rewardTierBadge(*texts)), kDesignerMetrics.tierBadgeWidth));
    heads->addWidget(heading(texts::wizardTiersReward(*texts)), 1);
    // Keeps the headings over their columns, as the remove button takes this width in the rows.
    heads->addSpacing(kDesignerMetrics.tierRemoveWidth);
    column->addWidget(headings);
    rows_->setContentsMargins(QMargins());
    rows_->setSpacing(kDesignerMetrics.smallGap);
    column->addLayout(rows_);
    // The list is read when the button is pressed, not when it is made, so it holds the latest
    // tiers.
    add_ = MerovinButton::text(
        texts::wizardTiersAdd(*texts),
        [this] { report(addRewardTier(rewardTiersWithFinal(tiers_, stampCount_), stampCount_)); },
        MerovinButtonSize::small, MerovinIcon::rounded(QStringLiteral("add")));
    add_->setObjectName(QStringLiteral("reward-tier-add"));
    column->addWidget(add_, 0, Qt::AlignLeft);
    // Comes last because it uses rows_ and add_.
    setTiers(std::move(tiers), stampCount);
}

void DesignerRewardTiers::report(std::vector<RewardTier> tiers)
{
    onChanged_(std::move(tiers));
}

void DesignerRewardTiers::setTiers(std::vector<RewardTier> tiers, int stampCount)
{
    tiers_ = std::move(tiers);
    stampCount_ = stampCount;
    const std::vector<RewardTier> shown = rewardTiersWithFinal(tiers_, stampCount_);
    kept_.begin();
    QList<QWidget*> rows;
    for (const RewardTier& tier : shown) {
        const bool final = tier.threshold == stampCount_;
        // A row stays while its key does (the final one across counts): its boxes keep what is typed.
        QWidget* row = kept_.row(rowKey(tier, final), true, [&] { return makeRow(tier, final); });
        // A kept final row still carries the old count. Handlers look the tier up by this
        // property, so after a change from 10 to 12 an edit must find 12 here.
        row->setProperty("threshold", tier.threshold);
        // Kept rows need this too: a tier added elsewhere takes its stamp out of their choices.
        refreshThreshold(row, tier.threshold, final);
        rows << row;
    }
    QWidget* box =
        kept_.box(QStringLiteral("reward-tier-rows"), Qt::Vertical, rows, QMargins(), kDesignerMetrics.smallGap);
    kept_.finish();
    // The box may already be in the layout from an earlier call and must not be added twice.
    if (rows_->indexOf(box) < 0) {
        rows_->addWidget(box);
    }
    add_->setEnabled(canAddRewardTier(shown, stampCount_));
}

void DesignerRewardTiers::refreshThreshold(QWidget* row, int threshold, bool final)
{
    const ScreenTexts texts(this);
    if (final) {
        if (auto* label = row->findChild<MerovinText*>(QStringLiteral("reward-tier-final-label"))) {
            label->setText(texts::wizardTiersFinal(*texts, stampCount_));
        }
        return;
    }
    auto* choice = row->findChild<QComboBox*>();
    if (choice == nullptr) {
        return;
    }
    // Keeps the combo box silent while its model and index are replaced by code.
    const QSignalBlocker quiet(choice);
    // Parented to the combo box, which deletes its previous model only if it is that model's
    // parent.
    auto* model = new QStandardItemModel(choice);
    std::set<int> used;
    for (const RewardTier& other : rewardTiersWithFinal(tiers_, stampCount_)) {
        used.insert(other.threshold);
    }
    // Offers the stamps before the last, which belongs to the final tier. With 10 stamps and tiers
    // at 3, 5 and 10, the row for 5 lists 1 to 9 and greys out 3, while its own 5 stays open.
    for (int n = 1; n < stampCount_; ++n) {
        auto* item = new QStandardItem(QString::number(n));
        item->setData(n, Qt::UserRole);
        if (used.count(n) > 0 && n != threshold) {
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
        model->appendRow(item);
    }
    // The combo box deletes the model it owned before.
    choice->setModel(model);
    // The entries start at 1, so stamp 5 is at index 4.
    choice->setCurrentIndex(threshold - 1);
}

int DesignerRewardTiers::thresholdOf(const QWidget* row)
{
    return row->property("threshold").toInt();
}

// Runs once for a new key. The handlers capture row and not tier, because tier refers to a list
// local to setTiers() and the final row's threshold can change later.
QWidget* DesignerRewardTiers::makeRow(const RewardTier& tier, bool final)
{
    const ScreenTexts texts(this);
    auto* row = new QWidget();
    row->setObjectName(rowKey(tier, final));
    row->setProperty("threshold", tier.threshold);
    QHBoxLayout* cells = columns(row);
    if (final) {
        auto* label = new MerovinText(texts::wizardTiersFinal(*texts, stampCount_),
                                      merovinFont(MerovinFontRole::bodyBold), palette::color(palette::kWhite), 1);
        label->setObjectName(QStringLiteral("reward-tier-final-label"));
        cells->addWidget(fixedCell(label, kDesignerMetrics.tierThresholdWidth));
    } else {
        auto* choice = new QComboBox();
        choice->setObjectName(QStringLiteral("reward-tier-threshold-%1").arg(tier.threshold));
        // activated comes from the user's choice and not from setCurrentIndex(), and it also comes
        // when the same entry is picked again, hence the check for an unchanged threshold.
        connect(choice, &QComboBox::activated, this, [this, row, choice](int index) {
            const int threshold = thresholdOf(row);
            const int picked = choice->itemData(index, Qt::UserRole).toInt();
            if (picked == threshold) {
                return;
            }
            report(updateRewardTier(rewardTiersWithFinal(tiers_, stampCount_), stampCount_, threshold,
                                    {.newThreshold = picked}));
        });
        cells->addWidget(fixedCell(choice, kDesignerMetrics.tierThresholdWidth));
    }
    const QString suffix = final ? QStringLiteral("final") : QString::number(tier.threshold);
    // The controller is a child of the row, so it goes when the row does. The tier's text is read
    // only here; afterwards the box holds what is typed.
    auto* badgeText = new MerovinTextController(tier.badgeText, row);
    MerovinTextFieldOptions badge;
    badge.controller = badgeText;
    badge.placeholder = QStringLiteral("20%");
    badge.maxLength = kBadgeMax;
    badge.onChanged = [this, row](const QString& text) {
        report(updateRewardTier(rewardTiersWithFinal(tiers_, stampCount_), stampCount_, thresholdOf(row),
                                {.badgeText = text}));
    };
    auto* badgeField = new MerovinTextField(badge);
    badgeField->setObjectName(QStringLiteral("reward-tier-badge-") + suffix);
    cells->addWidget(fixedCell(badgeField, kDesignerMetrics.tierBadgeWidth));
    auto* rewardText = new MerovinTextController(tier.rewardDescription, row);
    MerovinTextFieldOptions reward;
    reward.controller = rewardText;
    reward.placeholder = texts::wizardTiersRewardHint(*texts);
    reward.maxLength = kRewardMax;
    reward.onChanged = [this, row](const QString& text) {
        report(updateRewardTier(rewardTiersWithFinal(tiers_, stampCount_), stampCount_, thresholdOf(row),
                                {.rewardDescription = text}));
    };
    auto* rewardField = new MerovinTextField(reward);
    rewardField->setObjectName(QStringLiteral("reward-tier-reward-") + suffix);
    cells->addWidget(rewardField, 1);
    if (final) {
        // The final tier can't be removed; the gap stands in for the button so the reward boxes
        // line up.
        cells->addSpacing(kDesignerMetrics.tierRemoveWidth);
    } else {
        auto* remove = new MerovinIconButton(
            MerovinIcon::rounded(QStringLiteral("delete")), texts::linkDelete(*texts),
            [this, row] {
                report(removeRewardTier(rewardTiersWithFinal(tiers_, stampCount_), stampCount_, thresholdOf(row)));
            },
            true);
        remove->setObjectName(QStringLiteral("reward-tier-remove-") + suffix);
        cells->addWidget(fixedCell(remove, kDesignerMetrics.tierRemoveWidth));
    }
    return row;
}

} // namespace merovin
