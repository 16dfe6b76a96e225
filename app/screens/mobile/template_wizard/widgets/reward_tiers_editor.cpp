/*
 * Edits the reward tiers of a stamp card as rows of threshold, stamp text and reward. The
 * constructor completes the list with rewardTiersWithFinal and builds the rows from the result.
 * Each edit passes a whole list through one of the tier rule functions and hands the outcome to
 * onChanged_. Text edits also store it in tiers_ and report at once, while threshold, delete and
 * add reports wait for the event loop.
 */
#include "app/screens/mobile/template_wizard/widgets/reward_tiers_editor.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_controller.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/wizard_texts.h"
#include "app/models/template_wizard_rules.h"
#include "app/screens/mobile/template_wizard/wizard_metrics.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

namespace merovin {

// Gathers the used thresholds first, then walks 1 to count - 1. With count 5, rows at 2, 4 and 5
// and own 2, it offers 1, 2, 3 and 4 with only 4 disabled. A count of 1 or less gives an empty
// list.
std::vector<TierThresholdOption> tierThresholdOptions(const std::vector<RewardTier>& rows, int count, int own)
{
    std::set<int> used;
    for (const RewardTier& row : rows) {
        used.insert(row.threshold);
    }
    std::vector<TierThresholdOption> options;
    for (int threshold = 1; threshold < count; ++threshold) {
        // The row's own threshold is in the used set as well, so it needs the separate test to
        // stay selectable.
        options.push_back({threshold, threshold == own || used.count(threshold) == 0});
    }
    return options;
}

RewardTiersEditor::RewardTiersEditor(std::vector<RewardTier> tiers, int stampCount,
                                     std::function<void(std::vector<RewardTier>)> onChanged, QWidget* parent)
    : QWidget(parent), tiers_(std::move(tiers)), count_(stampCount), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("reward-tiers-editor"));
    const ScreenTexts texts(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(kWizardMetrics.gap);
    column->addWidget(new MerovinText(texts::wizardTiersTitle(*texts), merovinFont(MerovinFontRole::bodyStrong),
                                      palette::color(palette::kLight)));
    column->addWidget(new MerovinText(texts::wizardTiersSubtitle(*texts), merovinFont(MerovinFontRole::caption),
                                      palette::color(palette::kSecondary), 0));
    // Working from the completed list gives the final tier a row even when the given tiers lack
    // it. The row handlers capture copies, because this local ends with the constructor.
    const std::vector<RewardTier> rows = rewardTiersWithFinal(tiers_, count_);
    // A report rebuilds the editor: hand it on once the edit that caused it has finished.
    auto report = [this](std::vector<RewardTier> next) {
        // A zero timer fires on the next pass of the event loop, after the signal handler has
        // returned. With this as its context, the call is dropped if the editor is destroyed
        // first.
        QTimer::singleShot(0, this, [this, next] { onChanged_(next); });
    };
    for (const RewardTier& tier : rows) {
        const int threshold = tier.threshold;
        // The final tier is the one whose threshold equals the stamp count. Its threshold is
        // fixed, so the row gets a label in place of the drop-down and no delete button.
        const bool final = threshold == count_;
        auto* row = new QWidget();
        row->setObjectName(final ? QStringLiteral("reward-tier-final")
                                 : QStringLiteral("reward-tier-%1").arg(threshold));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(QMargins());
        layout->setSpacing(kWizardMetrics.gap);
        if (final) {
            auto* label = new MerovinText(texts::wizardTiersFinal(*texts, count_),
                                          merovinFont(MerovinFontRole::captionBold), palette::color(palette::kLight));
            label->setFixedWidth(kWizardMetrics.tierThreshold);
            layout->addWidget(label);
        } else {
            auto* choose = new QComboBox();
            choose->setObjectName(QStringLiteral("reward-tier-threshold-%1").arg(threshold));
            choose->setFixedWidth(kWizardMetrics.tierThreshold);
            auto* model = new QStandardItemModel(choose);
            for (const TierThresholdOption& option : tierThresholdOptions(rows, count_, threshold)) {
                auto* item = new QStandardItem(QString::number(option.threshold));
                item->setData(option.threshold);
                // Taken thresholds stay in the list but can't be picked, so the position of an
                // entry always follows from its number.
                item->setEnabled(option.enabled);
                model->appendRow(item);
            }
            choose->setModel(model);
            // The entries start at 1, so threshold 4 sits at index 3; the handler below adds the 1
            // back.
            choose->setCurrentIndex(threshold - 1);
            // activated fires on the user's choice and not on setCurrentIndex, so building the row
            // reports nothing.
            connect(choose, &QComboBox::activated, this, [this, rows, threshold, report](int index) {
                report(updateRewardTier(rows, count_, threshold, {.newThreshold = index + 1}));
            });
            layout->addWidget(choose);
        }
        auto* badge = new MerovinTextController(tier.badgeText, row);
        MerovinTextFieldOptions badgeOptions;
        badgeOptions.controller = badge;
        badgeOptions.label = texts::wizardTiersOnStamp(*texts);
        badgeOptions.placeholder = QStringLiteral("20%");
        // Three characters are just enough for a text like the placeholder.
        badgeOptions.maxLength = 3;
        badgeOptions.onChanged = [this, rows, threshold](const QString& text) {
            tiers_ = updateRewardTier(rows, count_, threshold, {.badgeText = text});
            onChanged_(tiers_);
        };
        auto* badgeField = new MerovinTextField(badgeOptions);
        badgeField->setFixedWidth(kWizardMetrics.tierBadge);
        layout->addWidget(badgeField);
        auto* reward = new MerovinTextController(tier.rewardDescription, row);
        MerovinTextFieldOptions rewardOptions;
        rewardOptions.controller = reward;
        rewardOptions.label = texts::wizardTiersReward(*texts);
        rewardOptions.placeholder = texts::wizardTiersRewardHint(*texts);
        rewardOptions.maxLength = 120;
        rewardOptions.onChanged = [this, rows, threshold](const QString& text) {
            tiers_ = updateRewardTier(rows, count_, threshold, {.rewardDescription = text});
            onChanged_(tiers_);
        };
        layout->addWidget(new MerovinTextField(rewardOptions), 1);
        // Deleting is offered for the tiers below the stamp count only.
        if (!final) {
            auto* remove = new MerovinIconButton(
                MerovinIcon::outlined(QStringLiteral("delete")), QString(),
                [this, rows, threshold, report] { report(removeRewardTier(rows, count_, threshold)); });
            remove->setObjectName(QStringLiteral("reward-tier-delete-%1").arg(threshold));
            layout->addWidget(remove);
        }
        column->addWidget(row);
    }
    // Worked out once, as the editor is built; the button doesn't follow later changes to tiers_.
    const bool canAdd = canAddRewardTier(rows, count_);
    auto* add =
        MerovinButton::text(texts::wizardTiersAdd(*texts),
                            canAdd ? std::function<void()>([this, report] { report(addRewardTier(tiers_, count_)); })
                                   : std::function<void()>(),
                            MerovinButtonSize::regular, MerovinIcon::rounded(QStringLiteral("add")));
    add->setObjectName(QStringLiteral("reward-tier-add"));
    column->addWidget(add, 0, Qt::AlignLeft);
}

} // namespace merovin
