/*
 * Shows a stamp card as a grid of tiles with its reward tiers, and lets the user set the stamp
 * count, claim a tier or redeem a full card. A tile click changes only the pending count; nothing
 * is sent until confirm, redeem or claim starts a coroutine in the dialog's scope. Both kinds of
 * send share busy_, which shuts out a second one and takes the actions off the controls. The
 * methods change the state first and then call refreshNow, and refresh derives the form from that
 * state. A successful apply closes the dialog, while a claim or a failure leaves it open.
 */
#include "app/widgets/loyalty/desktop_stamp_dialog.h"

#include "app/design/theme/merovin_font_specs.h"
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
#include "app/utils/friendly_error.h"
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

// buildTiles names the tiles with this and showTiles finds them by it, so both must use the same
// index.
QString tileName(int index)
{
    return QStringLiteral("desktop-stamp-tile-") + QString::number(index);
}

} // namespace

DesktopStampDialog::DesktopStampDialog(StampDialogInputs inputs, QWidget* parent)
    : SheetBase(parent), inputs_(std::move(inputs))
{
    ensureLoyaltyResources();
    setObjectName(QStringLiteral("desktop-stamp-dialog"));
    // Read from the member, because the parameter has been moved from by now.
    capacity_ = loyalty_figures::stampCapacityOf(&inputs_.design);
    collected_ = loyalty_figures::collectedStampsOf(&inputs_.pass);
    claimed_ = loyalty_figures::claimedTiersOf(&inputs_.pass);
    const AppLocalizations& texts = *catalogue();
    // Created before the first refresh, which sets its action and places it in the form.
    cancel_ = MerovinButton::secondary(texts.cancel(), [this] { closeMerovinSheet(this); });
    cancel_->setObjectName(QStringLiteral("desktop-stamp-cancel"));
    refreshNow();
    // The form is there only after the refresh above has shown it.
    setMerovinAutofocus(form());
    // The image is optional and loads in the background; the dialog opens without waiting for it.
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
    // A null image leaves the tiles as they are, with no notice to the user.
    if (!image.isNull()) {
        // Stored as well as handed to the present tiles, so a grid built later gets the image from
        // buildTiles.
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
    // The tap handlers are already empty while busy; this check also covers direct calls.
    if (busy_) {
        return;
    }
    // Only the local choice moves here; collected_ keeps the confirmed count, against which the
    // change is measured.
    pending_ = loyalty_choice::pendingAfterTile(index, shown(), pending_, collected_);
    refreshNow();
}

// The count is the new total and not a difference: going from 3 stamps to 5 passes 5, and
// redeeming passes 0.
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
    // Set before the refresh, so the controls have lost their actions by the time the coroutine
    // first suspends.
    busy_ = true;
    failed_ = false;
    refreshNow();
    try {
        // The write finishes even when the dialog goes first.
        auto send = [apply = inputs_.onApply, count] { return apply(QStringLiteral("set"), count); };
        // The lambda holds copies of the callback and the count but not the dialog, so it can run
        // in the application's scope after the dialog is destroyed.
        QCoro::Task<StampApplyResult> sending = TaskScope::application().run(std::move(send));
        const StampApplyResult result = co_await std::move(sending);
        // The answered count is taken over rather than the requested one, and the state is settled
        // before the sheet closes.
        collected_ = result.collected;
        pending_.reset();
        busy_ = false;
        closeMerovinSheet(this);
        co_return;
    } catch (const std::exception& error) {
        // Set on each failure, so an earlier refusal can't colour the text of a later, different
        // error. It is read only while failed_ is set.
        refused_ = failureKind(error) == FailureKind::permissionDenied;
        qCWarning(lcError).noquote() << QStringLiteral("Stamp update failed (set %1): %2")
                                            .arg(count)
                                            .arg(exceptionText(std::current_exception()));
        // The pending count is left alone, so the user can confirm the same target again.
        failed_ = true;
    }
    busy_ = false;
    refreshNow();
}

QCoro::Task<> DesktopStampDialog::claiming(int threshold)
{
    busy_ = true;
    failed_ = false;
    // Tells refresh which tier's button shows progress, and that the running send is a claim and
    // not an apply.
    claimingTier_ = threshold;
    refreshNow();
    try {
        // Copies only, as in applying(), so the claim doesn't depend on the dialog's lifetime
        // either.
        auto send = [claimTier = inputs_.onClaim, threshold] { return claimTier(threshold); };
        QCoro::Task<StampApplyResult> sending = TaskScope::application().run(std::move(send));
        const StampApplyResult result = co_await std::move(sending);
        // The tier counts as claimed even if the answer doesn't list it. The answered tiers are
        // then merged in, so tiers known before are never lost: {2} after claiming 5 with the
        // answer {5} becomes {2, 5}.
        claimed_.insert(threshold);
        claimed_.insert(result.claimedTiers.begin(), result.claimedTiers.end());
    } catch (const std::exception& error) {
        refused_ = failureKind(error) == FailureKind::permissionDenied;
        qCWarning(lcError).noquote() << QStringLiteral("Reward claim failed (tier %1): %2")
                                            .arg(threshold)
                                            .arg(exceptionText(std::current_exception()));
        failed_ = true;
    }
    // Runs after success and failure alike; both fields must be cleared before the refresh, or the
    // buttons would stay without actions.
    busy_ = false;
    claimingTier_.reset();
    refreshNow();
}

// The first tile takes no gap and each further one takes a tile plus a gap, hence the division and
// the added 1. With 300 free, tiles of 50 and gaps of 10, 250 / 60 gives 4, so 5 fit and take 290.
// The lower bound of 1 keeps the remainder by perRow valid on a narrow sheet.
QWidget* DesktopStampDialog::buildTiles()
{
    // Centred rows of tiles, as many per row as the sheet's width holds.
    const int perRow = qMax(1, (kMetrics.stampSheetWidth - 2 * kMetrics.sectionGap - kMetrics.desktopTile) /
                                       (kMetrics.desktopTile + kMetrics.tileGap) +
                                   1);
    auto* grid = new QWidget();
    auto* tiles = new QVBoxLayout(grid);
    tiles->setContentsMargins(QMargins());
    tiles->setSpacing(kMetrics.tileGap);
    QHBoxLayout* line = nullptr;
    for (int i = 0; i < capacity_; ++i) {
        // True for the first tile, so line is set before it is used. A capacity of 0 yields an
        // empty grid.
        if (i % perRow == 0) {
            line = new QHBoxLayout();
            line->setSpacing(kMetrics.tileGap);
            line->addStretch(1);
            tiles->addLayout(line);
        }
        auto* tile = new StampTile(kMetrics.desktopTile, kMetrics.desktopTileInset, true);
        tile->setObjectName(tileName(i));
        tile->setImage(stampImage_, 0, false);
        tile->setAccessibleName(QString::number(i + 1) + QStringLiteral(" / ") + QString::number(capacity_));
        line->addWidget(tile);
        // The closing stretch balances the opening one. The last row needs it too when it isn't
        // full: 12 tiles at 5 per row close after the 5th, 10th and 12th.
        if (i % perRow == perRow - 1 || i + 1 == capacity_) {
            line->addStretch(1);
        }
    }
    // The new grid isn't part of the dialog yet, which is why showTiles searches the grid it is
    // given.
    showTiles(grid);
    return grid;
}

void DesktopStampDialog::showTiles(QWidget* grid)
{
    for (int i = 0; i < capacity_; ++i) {
        auto* tile = grid->findChild<StampTile*>(tileName(i));
        if (tile == nullptr) {
            continue;
        }
        StampTileLook look;
        look.filled = i < shown();
        // Marks the tiles that the pending count would add or remove. With collected_ 3 and
        // shown() 5, tiles 3 and 4 are filled and changed; with 5 and 3 the same two are empty and
        // changed.
        look.changed = pending_.has_value() && look.filled != (i < collected_);
        // The first empty tile; a full card has none, as i stays below capacity_.
        look.next = i == shown();
        look.last = i + 1 == capacity_;
        tile->setLook(look);
        tile->setProperty("selected", look.filled);
        tile->setOnTap(busy_ ? std::function<void()>() : [this, i] { activateTile(i); });
    }
}

QWidget* DesktopStampDialog::tierRow(const AppLocalizations& texts, int threshold, const QString& badge,
                                     const QString& description)
{
    auto* holder = new QWidget();
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(QMargins());
    line->setSpacing(kMetrics.tierGap);
    line->addWidget(new StampTierBadge(badge, collected_ >= threshold, kMetrics.desktopBadge));
    line->addWidget(
        new MerovinText(description, merovinFont(MerovinFontRole::label), QColor::fromRgba(kMetrics.tierText), 0), 1);
    // Tested first, so a claimed tier keeps its check mark even when the count is below its
    // threshold. The other two cases go by collected_, so a pending count doesn't open a tier
    // before it has been saved.
    if (claimed_.contains(threshold)) {
        auto* check = new MerovinIconView(MerovinIcon::rounded(QStringLiteral("check_circle")), kMetrics.tierIcon,
                                          QColor::fromRgba(kMetrics.claimed));
        check->setObjectName(QStringLiteral("desktop-tier-claimed-") + QString::number(threshold));
        line->addWidget(check);
    } else if (collected_ >= threshold) {
        auto* button = MerovinButton::secondary(
            texts.claimReward(), busy_ ? std::function<void()>() : [this, threshold] { claim(threshold); },
            MerovinButtonSize::small, {}, claimingTier_ == threshold);
        button->setObjectName(QStringLiteral("desktop-claim-tier-") + QString::number(threshold));
        line->addWidget(button);
    } else {
        auto* lock = new MerovinIconView(MerovinIcon::rounded(QStringLiteral("lock")), kMetrics.tierIcon,
                                         QColor::fromRgba(kMetrics.faceGrey));
        lock->setObjectName(QStringLiteral("desktop-tier-locked-") + QString::number(threshold));
        line->addWidget(lock);
    }
    return holder;
}

void DesktopStampDialog::refresh()
{
    const AppLocalizations& texts = *catalogue();
    SheetFormView view;
    view.title = QString::number(shown()) + QStringLiteral(" / ") + QString::number(capacity_) + QLatin1Char(' ') +
                 texts.stamps().toLower();
    view.spacing = kMetrics.sectionGap;
    view.scrollable = true;
    view.maxWidth = kMetrics.stampSheetWidth;
    view.busy = busy_;
    view.rows << row(QStringLiteral("hint"), true, [&] {
        return new MerovinText(texts.clickStampsToSet(), merovinFont(MerovinFontRole::label),
                               QColor::fromRgba(kMetrics.faceGrey), 0);
    });
    // The tiles take a new count in place, so the tile that had the focus keeps it.
    const QList<int> tilesView{capacity_, shown(), collected_, pending_.value_or(-1), busy_ ? 1 : 0};
    // The list holds what the tiles depend on; -1 keeps "nothing pending" apart from a pending
    // count of 0. The second function updates a grid that is already there, which works because
    // capacity_ is set in the constructor and the number of tiles stays the same.
    view.rows << row(
        QStringLiteral("tiles"), tilesView, [this] { return buildTiles(); },
        [this](QWidget* grid, const QList<int>&) {
            showTiles(grid);
            return true;
        });
    for (const IntermediateRewardTier& tier : loyalty_figures::intermediateRewardTiers(&inputs_.design)) {
        const QString badge = tier.badgeText.isEmpty() ? QString::number(tier.threshold) : tier.badgeText;
        // Follows the same order of tests as tierRow, so the row's value changes whenever its icon
        // or button would.
        const QString state = claimed_.contains(tier.threshold) ? QStringLiteral("claimed")
                              : collected_ >= tier.threshold    ? QStringLiteral("open")
                                                                : QStringLiteral("locked");
        const QStringList tierView{badge, tier.description, state, busy_ ? QStringLiteral("busy") : QString(),
                                   claimingTier_ == tier.threshold ? QStringLiteral("claiming") : QString()};
        view.rows << row(QStringLiteral("tier-") + QString::number(tier.threshold), tierView,
                         [&] { return tierRow(texts, tier.threshold, badge, tier.description); });
    }
    // Held back while a change is pending, so the message speaks of the saved count and not of a
    // choice still to be confirmed.
    if (complete() && change() == 0) {
        view.rows << row(QStringLiteral("unlocked"), true, [&] {
            auto* unlocked = new MerovinText(texts.rewardUnlocked(), merovinFont(kLoyaltyDialogTitleFont),
                                             palette::color(palette::kAccent));
            unlocked->setObjectName(QStringLiteral("desktop-stamp-unlocked"));
            unlocked->setAlignment(Qt::AlignHCenter);
            return unlocked;
        });
    }
    if (failed_) {
        // A refusal of the role is no connection trouble.
        const QString failure = refused_ ? texts.campaignPermissionMissing() : texts.stampUpdateFailed();
        view.notice = row(QStringLiteral("failed"), failure, [&] {
            auto* notice = new MerovinNotice(MerovinNoticeTone::error, failure);
            notice->setObjectName(QStringLiteral("desktop-stamp-failed"));
            return notice;
        });
    }
    cancel_->setOnPressed(busy_ ? std::function<void()>() : [this] { closeMerovinSheet(this); });
    view.actions << cancel_;
    // busy_ alone can't tell the two sends apart; without the second test a claim would show
    // progress on confirm or redeem too.
    const bool applyBusy = busy_ && !claimingTier_;
    const QStringList buttonView{QString::number(change()), busy_ ? QStringLiteral("busy") : QString(),
                                 applyBusy ? QStringLiteral("applying") : QString()};
    // A pending change comes before redeeming, so a complete card offers redeem only once no
    // change is waiting.
    if (pending_ && change() != 0) {
        const int target = *pending_;
        // The click handler captures the target by value, so the target belongs to the row's
        // value: a button kept from an earlier choice would send the old count.
        view.actions << row(QStringLiteral("confirm"), buttonView + QStringList{QString::number(target)}, [&] {
            auto* confirm = new MerovinButton(
                texts.confirm() + loyalty_choice::signedChange(change()),
                busy_ ? std::function<void()>() : [this, target] { apply(target); }, MerovinButton::Variant::primary,
                MerovinButtonSize::regular, {}, applyBusy);
            confirm->setObjectName(QStringLiteral("desktop-stamp-confirm"));
            return confirm;
        });
    } else if (complete()) {
        // Redeeming is an ordinary apply with a total of 0, and so closes the dialog on success as
        // well.
        view.actions << row(QStringLiteral("redeem"), buttonView, [&] {
            auto* redeem = new MerovinButton(
                texts.redeemReward(), busy_ ? std::function<void()>() : [this] { apply(0); },
                MerovinButton::Variant::primary, MerovinButtonSize::regular, {}, applyBusy);
            redeem->setObjectName(QStringLiteral("desktop-stamp-redeem"));
            return redeem;
        });
    }
    showForm(view);
    form()->setObjectName(QStringLiteral("desktop-stamp-sheet"));
}

} // namespace merovin
