#include "app/widgets/loyalty/desktop_stamp_dialog.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/models/loyalty_figures.h"
#include "app/models/loyalty_stamp_choice.h"
#include "app/utils/exception_text.h"
#include "app/widgets/loyalty/loyalty_dialog_metrics.h"
#include "app/widgets/loyalty/loyalty_resources.h"
#include "app/widgets/loyalty/stamp_tier_badge.h"
#include "app/widgets/loyalty/stamp_tile.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr const LoyaltyDialogMetrics& kMetrics = kLoyaltyDialogMetrics;

QString tileName(int index)
{
    return QStringLiteral("desktop-stamp-tile-") + QString::number(index);
}

} // namespace

DesktopStampDialog::DesktopStampDialog(StampDialogInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs))
{
    ensureLoyaltyResources();
    setObjectName(QStringLiteral("desktop-stamp-dialog"));
    capacity_ = loyalty_figures::stampCapacityOf(&inputs_.design);
    collected_ = loyalty_figures::collectedStampsOf(&inputs_.pass);
    claimed_ = loyalty_figures::claimedTiersOf(&inputs_.pass);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(QMargins());
    rebuild();
    if (const std::optional<QString> url = loyalty_figures::stampImageUrlOf(&inputs_.design);
        url && inputs_.fetchImage) {
        const QString address = *url;
        scope_.start([this, address] { return loadStampImage(address); });
    }
}

QCoro::Task<> DesktopStampDialog::loadStampImage(QString url)
{
    QCoro::Task<QImage> fetching = fetchStampImage(inputs_.fetchImage, std::move(url));
    const QImage image = co_await std::move(fetching);
    if (!image.isNull()) {
        stampImage_ = image;
        for (StampTile* tile : findChildren<StampTile*>()) {
            tile->setImage(stampImage_, 0, false);
        }
    }
}

DesktopStampDialog::~DesktopStampDialog() = default;

const AppLocalizations* DesktopStampDialog::catalogue() const
{
    if (const AppLocalizations* scoped = AppLocalizations::of(this)) {
        return scoped;
    }
    if (!fallbackTexts_) {
        fallbackTexts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return fallbackTexts_.get();
}

void DesktopStampDialog::activateTile(int index)
{
    if (busy_) {
        return;
    }
    pending_ = loyalty_choice::pendingAfterTile(index, shown(), pending_, collected_);
    rebuild();
}

void DesktopStampDialog::apply(int count)
{
    if (busy_ || !inputs_.onApply) {
        return;
    }
    scope_.start([this, count] { return applying(count); });
}

void DesktopStampDialog::claim(int threshold)
{
    if (busy_ || !inputs_.onClaim) {
        return;
    }
    scope_.start([this, threshold] { return claiming(threshold); });
}

QCoro::Task<> DesktopStampDialog::applying(int count)
{
    busy_ = true;
    failed_ = false;
    rebuild();
    try {
        // The write finishes even when the dialog goes first.
        auto send = [apply = inputs_.onApply, count] { return apply(QStringLiteral("set"), count); };
        QCoro::Task<StampApplyResult> sending = TaskScope::application().run(std::move(send));
        const StampApplyResult result = co_await std::move(sending);
        collected_ = result.collected;
        pending_.reset();
        busy_ = false;
        closeMerovinSheet(this);
        co_return;
    } catch (...) {
        rethrowIfCancelled();
        qCWarning(lcError).noquote() << QStringLiteral("Stamp update failed (set %1): %2")
                                            .arg(count)
                                            .arg(exceptionText(std::current_exception()));
        failed_ = true;
    }
    busy_ = false;
    rebuild();
}

QCoro::Task<> DesktopStampDialog::claiming(int threshold)
{
    busy_ = true;
    failed_ = false;
    claimingTier_ = threshold;
    rebuild();
    try {
        auto send = [claimTier = inputs_.onClaim, threshold] { return claimTier(threshold); };
        QCoro::Task<StampApplyResult> sending = TaskScope::application().run(std::move(send));
        const StampApplyResult result = co_await std::move(sending);
        claimed_.insert(threshold);
        claimed_.insert(result.claimedTiers.begin(), result.claimedTiers.end());
    } catch (...) {
        rethrowIfCancelled();
        qCWarning(lcError).noquote() << QStringLiteral("Reward claim failed (tier %1): %2")
                                            .arg(threshold)
                                            .arg(exceptionText(std::current_exception()));
        failed_ = true;
    }
    busy_ = false;
    claimingTier_.reset();
    rebuild();
}

QWidget* DesktopStampDialog::buildBody(const AppLocalizations& texts)
{
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(QMargins());
    column->setSpacing(kMetrics.sectionGap);
    auto* hint = new MerovinText(texts.clickStampsToSet(), merovinFont(kMetrics.hintFont),
                                 QColor::fromRgba(kMetrics.faceGrey), 0);
    column->addWidget(hint);

    // Centred rows of tiles, as many per row as the sheet's width holds.
    const int perRow = qMax(1, (kMetrics.stampSheetWidth - 2 * kMetrics.sectionGap - kMetrics.desktopTile) /
                                       (kMetrics.desktopTile + kMetrics.tileGap) +
                                   1);
    auto* tiles = new QVBoxLayout();
    tiles->setSpacing(kMetrics.tileGap);
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < capacity_; ++i) {
        if (i % perRow == 0) {
            row = new QHBoxLayout();
            row->setSpacing(kMetrics.tileGap);
            row->addStretch(1);
            tiles->addLayout(row);
        }
        auto* tile = new StampTile(kMetrics.desktopTile, kMetrics.desktopTileInset, true);
        tile->setObjectName(tileName(i));
        tile->setImage(stampImage_, 0, false);
        StampTileLook look;
        look.filled = i < shown();
        look.changed = pending_.has_value() && look.filled != (i < collected_);
        look.next = i == shown();
        look.last = i + 1 == capacity_;
        tile->setLook(look);
        tile->setAccessibleName(QString::number(i + 1) + QStringLiteral(" / ") + QString::number(capacity_));
        tile->setProperty("selected", look.filled);
        if (!busy_) {
            tile->setOnTap([this, i] { activateTile(i); });
        }
        row->addWidget(tile);
        if (i % perRow == perRow - 1 || i + 1 == capacity_) {
            row->addStretch(1);
        }
    }
    column->addLayout(tiles);

    for (const IntermediateRewardTier& tier : loyalty_figures::intermediateRewardTiers(&inputs_.design)) {
        auto* tierRow = new QHBoxLayout();
        tierRow->setSpacing(kMetrics.tierGap);
        const QString badge = tier.badgeText.isEmpty() ? QString::number(tier.threshold) : tier.badgeText;
        tierRow->addWidget(new StampTierBadge(badge, collected_ >= tier.threshold, kMetrics.desktopBadge));
        tierRow->addWidget(
            new MerovinText(tier.description, merovinFont(kMetrics.hintFont), QColor::fromRgba(kMetrics.tierText), 0),
            1);
        if (claimed_.contains(tier.threshold)) {
            auto* check = new MerovinIconView(MerovinIcon::rounded(QStringLiteral("check_circle")), kMetrics.tierIcon,
                                              QColor::fromRgba(kMetrics.claimed));
            check->setObjectName(QStringLiteral("desktop-tier-claimed-") + QString::number(tier.threshold));
            tierRow->addWidget(check);
        } else if (collected_ >= tier.threshold) {
            const int threshold = tier.threshold;
            auto* button = MerovinButton::secondary(
                texts.claimReward(), busy_ ? std::function<void()>() : [this, threshold] { claim(threshold); },
                MerovinButtonSize::small, {}, claimingTier_ == threshold);
            button->setObjectName(QStringLiteral("desktop-claim-tier-") + QString::number(threshold));
            tierRow->addWidget(button);
        } else {
            auto* lock = new MerovinIconView(MerovinIcon::rounded(QStringLiteral("lock")), kMetrics.tierIcon,
                                             QColor::fromRgba(kMetrics.faceGrey));
            lock->setObjectName(QStringLiteral("desktop-tier-locked-") + QString::number(tier.threshold));
            tierRow->addWidget(lock);
        }
        column->addLayout(tierRow);
    }

    if (complete() && change() == 0) {
        auto* unlocked = new MerovinText(texts.rewardUnlocked(), merovinFont(kMetrics.titleFont, 600),
                                         palette::color(palette::kAccent));
        unlocked->setObjectName(QStringLiteral("desktop-stamp-unlocked"));
        unlocked->setAlignment(Qt::AlignHCenter);
        column->addWidget(unlocked);
    }
    return body;
}

void DesktopStampDialog::rebuild()
{
    const AppLocalizations& texts = *catalogue();
    const QString focused = focusWidget() ? focusWidget()->objectName() : QString();

    MerovinFormSheetData data;
    data.title = QString::number(shown()) + QStringLiteral(" / ") + QString::number(capacity_) + QLatin1Char(' ') +
                 texts.stamps().toLower();
    data.body = buildBody(texts);
    data.scrollable = true;
    data.maxWidth = kMetrics.stampSheetWidth;
    data.busy = busy_;
    if (failed_) {
        data.notice = new MerovinNotice(MerovinNoticeTone::error, texts.stampUpdateFailed());
        data.notice->setObjectName(QStringLiteral("desktop-stamp-failed"));
    }
    auto* cancel = MerovinButton::secondary(
        texts.cancel(), busy_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    cancel->setObjectName(QStringLiteral("desktop-stamp-cancel"));
    data.actions << cancel;
    const bool applyBusy = busy_ && !claimingTier_;
    if (pending_ && change() != 0) {
        const int target = *pending_;
        auto* confirm = new MerovinButton(
            texts.confirm() + loyalty_choice::signedChange(change()),
            busy_ ? std::function<void()>() : [this, target] { apply(target); }, MerovinButton::Variant::primary,
            MerovinButtonSize::regular, {}, applyBusy);
        confirm->setObjectName(QStringLiteral("desktop-stamp-confirm"));
        data.actions << confirm;
    } else if (complete()) {
        auto* redeem = new MerovinButton(
            texts.redeemReward(), busy_ ? std::function<void()>() : [this] { apply(0); },
            MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, applyBusy);
        redeem->setObjectName(QStringLiteral("desktop-stamp-redeem"));
        data.actions << redeem;
    }
    auto* sheet = new MerovinFormSheet(data, this);
    sheet->setObjectName(QStringLiteral("desktop-stamp-sheet"));
    if (sheet_) {
        layout_->removeWidget(sheet_);
        sheet_->hide();
        sheet_->deleteLater();
    }
    sheet_ = sheet;
    layout_->addWidget(sheet);
    QWidget* focus = focused.isEmpty() ? nullptr : sheet->findChild<QWidget*>(focused);
    if (focus != nullptr && focus->isEnabled()) {
        focus->setFocus();
    } else if (isVisible()) {
        sheet->setFocus();
    } else {
        setMerovinAutofocus(sheet);
    }
}

} // namespace merovin
