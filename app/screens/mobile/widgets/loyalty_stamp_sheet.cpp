/*
 * Lets the user pick a stamp count on tiles, sends it as the new total, and claims tiers that the
 * stored count has reached. A tap only moves pending_; Confirm or Redeem then runs apply(), and a
 * claim button runs claim(), each through a coroutine that raises busy_, sends, and lowers it
 * again. collected_ is the last known total, and shown() is pending_ if set, else collected_.
 * refresh() derives the rows from these fields, so a change to one shows after the next
 * refreshNow(). The stamp picture arrives separately and is set on the tiles directly.
 */
#include "app/screens/mobile/widgets/loyalty_stamp_sheet.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_sheet.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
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

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace merovin {

namespace {

constexpr const LoyaltyDialogMetrics& kMetrics = kLoyaltyDialogMetrics;

} // namespace

// total_ and collected_ are read before the first refreshNow(), which lays out the tiles from
// them. The picture is fetched last, so the sheet does not wait for it.
LoyaltyStampSheet::LoyaltyStampSheet(firestore::Map pass, firestore::Map design,
                                     std::function<QCoro::Task<int>(QString, int)> onApply,
                                     std::function<QCoro::Task<>(int)> onClaim, StampImageFetch fetchImage,
                                     QWidget* parent)
    : SheetBase(parent), pass_(std::move(pass)), design_(std::move(design)), onApply_(std::move(onApply)),
      onClaim_(std::move(onClaim))
{
    ensureLoyaltyResources();
    setObjectName(QStringLiteral("loyalty-stamp-sheet"));
    total_ = loyalty_figures::stampCapacityOf(&design_);
    collected_ = loyalty_figures::collectedStampsOf(&pass_);
    refreshNow();
    if (const std::optional<QString> url = loyalty_figures::stampImageUrlOf(&design_); url && fetchImage) {
        const QString address = *url;
        scope_.start([this, fetchImage, address] { return loadStampImage(fetchImage, address); });
    }
}

// Keeps the picture for tiles built later and sets it on those that exist now, as tilesView in
// refresh() does not include it. A null image changes nothing.
QCoro::Task<> LoyaltyStampSheet::loadStampImage(StampImageFetch fetch, QString url)
{
    QCoro::Task<QImage> fetching = fetchStampImage(std::move(fetch), std::move(url));
    const QImage image = co_await std::move(fetching);
    if (!image.isNull()) {
        stampImage_ = image;
        for (StampTile* tile : findChildren<StampTile*>()) {
            tile->setImage(stampImage_, 0, false);
        }
    }
}

LoyaltyStampSheet::~LoyaltyStampSheet() = default;

const AppLocalizations* LoyaltyStampSheet::catalogue() const
{
    if (const AppLocalizations* scoped = AppLocalizations::of(this)) {
        return scoped;
    }
    if (!fallbackTexts_) {
        fallbackTexts_ = lookupAppLocalizations(AppL10n::locale());
    }
    return fallbackTexts_.get();
}

// pass_ stays as it was when the sheet opened, so tiers claimed since then come from claimedHere_;
// the set drops a tier found in both.
std::set<int> LoyaltyStampSheet::claimedTiers() const
{
    std::set<int> claimed = loyalty_figures::claimedTiersOf(&pass_);
    claimed.insert(claimedHere_.begin(), claimedHere_.end());
    return claimed;
}

// index counts from zero, as in the tile names. The next choice is worked out from the count now
// shown as well as the stored one.
void LoyaltyStampSheet::tapTile(int index)
{
    if (busy_) {
        return;
    }
    pending_ = loyalty_choice::pendingAfterTile(index, shown(), pending_, collected_);
    refreshNow();
}

// count is the new total, not a difference: Confirm passes the pending count and Redeem passes 0.
// Starts nothing while another send is running or without onApply_.
void LoyaltyStampSheet::apply(int count)
{
    if (busy_ || !onApply_) {
        return;
    }
    scope_.start([this, count] { return applying(count); });
}

void LoyaltyStampSheet::claim(int threshold)
{
    if (busy_ || !onClaim_) {
        return;
    }
    scope_.start([this, threshold] { return claiming(threshold); });
}

void LoyaltyStampSheet::failed()
{
    MerovinToastOptions toast;
    toast.tone = MerovinToastTone::error;
    showMerovinToast(this, catalogue()->stampUpdateFailed(), toast);
}

// On success the stored total replaces collected_ and the sheet closes. On failure pending_ is
// left alone: with 3 collected and 5 chosen, the sheet still shows 5 and Confirm can be pressed
// again.
QCoro::Task<> LoyaltyStampSheet::applying(int count)
{
    busy_ = true;
    refreshNow();
    bool ok = false;
    try {
        // The write finishes even when the sheet goes first.
        auto send = [apply = onApply_, count] { return apply(QStringLiteral("set"), count); };
        // send holds copies of the callback and count and no this, as it may outlast the sheet.
        QCoro::Task<int> sending = TaskScope::application().run(std::move(send));
        collected_ = co_await std::move(sending);
        pending_.reset();
        ok = true;
    } catch (const std::exception&) {
        qCWarning(lcError).noquote() << QStringLiteral("Stamp update failed (set %1): %2")
                                            .arg(count)
                                            .arg(exceptionText(std::current_exception()));
    }
    busy_ = false;
    if (ok) {
        closeMerovinSheet(this);
        co_return;
    }
    refreshNow();
    failed();
}

// Records the tier in claimedHere_ and stays open, so other tiers can be claimed next. collected_
// and pending_ are not touched; the last refresh runs after success and failure alike to give the
// buttons their callbacks back.
QCoro::Task<> LoyaltyStampSheet::claiming(int threshold)
{
    busy_ = true;
    refreshNow();
    bool ok = false;
    try {
        auto send = [claimTier = onClaim_, threshold] { return claimTier(threshold); };
        QCoro::Task<> sending = TaskScope::application().run(std::move(send));
        co_await std::move(sending);
        claimedHere_.insert(threshold);
        ok = true;
    } catch (const std::exception&) {
        qCWarning(lcError).noquote() << QStringLiteral("Reward claim failed (tier %1): %2")
                                            .arg(threshold)
                                            .arg(exceptionText(std::current_exception()));
    }
    busy_ = false;
    refreshNow();
    if (!ok) {
        failed();
    }
}

// Builds the tiles from first up to but not including last. The stretches on both sides centre a
// shorter last line. addWidget() makes each tile a child of line, which showTiles() needs to find
// it by name.
QWidget* LoyaltyStampSheet::tileLine(int first, int last)
{
    auto* line = new QWidget();
    auto* tiles = new QHBoxLayout(line);
    tiles->setContentsMargins(QMargins());
    tiles->setSpacing(kMetrics.tileGap);
    tiles->addStretch(1);
    for (int i = first; i < last; ++i) {
        auto* tile = new StampTile(kMetrics.compactTile, kMetrics.compactTileInset, false);
        tile->setObjectName(QStringLiteral("stamp-tile-") + QString::number(i));
        tile->setImage(stampImage_, 0, false);
        tiles->addWidget(tile);
    }
    tiles->addStretch(1);
    showTiles(line, first, last);
    return line;
}

// Finds the tiles by name so the same widgets take new looks. With total_ 10, collected_ 3 and
// pending_ 5, tiles 0 to 4 are filled, 3 and 4 are changed, 5 is next and 9 is last. With pending_
// 2, tile 2 is unfilled, changed and next at once.
void LoyaltyStampSheet::showTiles(QWidget* line, int first, int last)
{
    for (int i = first; i < last; ++i) {
        auto* tile = line->findChild<StampTile*>(QStringLiteral("stamp-tile-") + QString::number(i));
        if (tile == nullptr) {
            continue;
        }
        StampTileLook look;
        look.filled = i < shown();
        look.changed = pending_.has_value() && look.filled != (i < collected_);
        look.next = i == shown();
        look.last = i + 1 == total_;
        tile->setLook(look);
        tile->setOnTap(busy_ ? std::function<void()>() : [this, i] { tapTile(i); });
    }
}

// Ends the row with a check mark, a claim button or a lock. Claimed is tested first, so a claimed
// tier keeps its mark even when collected_ is below its threshold. The badge and button go by
// collected_, not shown(): stamps chosen but not yet sent open no tier.
QWidget* LoyaltyStampSheet::tierRow(const AppLocalizations& texts, int threshold, const QString& badge,
                                    const QString& description, bool claimed)
{
    auto* holder = new QWidget();
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(QMargins());
    line->setSpacing(kMetrics.tierGap);
    line->addWidget(new StampTierBadge(badge, collected_ >= threshold, kMetrics.compactBadge));
    line->addWidget(new MerovinText(description, merovinFont(MerovinFontRole::label), Qt::white, 0), 1);
    if (claimed) {
        line->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("check_circle")), kMetrics.tierIcon,
                                            QColor::fromRgba(kMetrics.claimed)));
    } else if (collected_ >= threshold) {
        auto* button = MerovinButton::secondary(
            texts.claimReward(), busy_ ? std::function<void()>() : [this, threshold] { claim(threshold); },
            MerovinButtonSize::small);
        button->setObjectName(QStringLiteral("claim-tier-") + QString::number(threshold));
        line->addWidget(button);
    } else {
        line->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("lock")), kMetrics.tierIcon,
                                            QColor::fromRgba(kMetrics.faceGrey)));
    }
    return holder;
}

// Each row() call gets a key and a value holding what the row depends on; a state missing from the
// value could leave an old row on screen.
void LoyaltyStampSheet::refresh()
{
    const AppLocalizations& texts = *catalogue();
    QList<QWidget*> rows;
    const QString headingText = QString::number(shown()) + QStringLiteral(" / ") + QString::number(total_) +
                                QLatin1Char(' ') + texts.stamps().toLower();
    rows << row(QStringLiteral("heading"), headingText, [&] {
        auto* heading = new MerovinText(headingText, merovinFont(kLoyaltyDialogTitleFont), Qt::white);
        heading->setObjectName(QStringLiteral("stamp-heading"));
        heading->setAlignment(Qt::AlignHCenter);
        return heading;
    });
    rows << row(QStringLiteral("hint"), true, [&] {
        auto* hint = new MerovinText(texts.tapStampsToSet(), merovinFont(MerovinFontRole::label),
                                     QColor::fromRgba(kMetrics.faceGrey), 0);
        hint->setAlignment(Qt::AlignHCenter);
        return hint;
    });

    // The tiles take a new count in place, so the tile that had the focus keeps it.
    const int perRow =
        qMax(1, (kMetrics.pointsSheetWidth - kMetrics.compactTile) / (kMetrics.compactTile + kMetrics.tileGap) + 1);
    // Holds every field that showTiles() reads; -1 marks no choice, which keeps it apart from a
    // chosen 0.
    const QList<int> tilesView{total_, shown(), collected_, pending_.value_or(-1), busy_ ? 1 : 0};
    // A line of n tiles takes n tiles and n - 1 gaps. For example, width 300, tile 40 and gap 10
    // give 260 / 50 + 1 = 6 tiles, 290 wide. Ten stamps then make two lines, keyed tiles-0 and
    // tiles-6. A minimum of one tile per line keeps the loop moving forward.
    for (int first = 0; first < total_; first += perRow) {
        const int last = qMin(total_, first + perRow);
        rows << row(
            QStringLiteral("tiles-") + QString::number(first), tilesView, [&] { return tileLine(first, last); },
            [this, first, last](QWidget* line, const QList<int>&) {
                showTiles(line, first, last);
                return true;
            });
    }

    const std::set<int> claimed = claimedTiers();
    for (const IntermediateRewardTier& tier : loyalty_figures::intermediateRewardTiers(&design_)) {
        const bool isClaimed = claimed.contains(tier.threshold);
        const QString state = isClaimed                      ? QStringLiteral("claimed")
                              : collected_ >= tier.threshold ? QStringLiteral("open")
                                                             : QStringLiteral("locked");
        const QStringList tierView{tier.badgeText, tier.description, state, busy_ ? QStringLiteral("busy") : QString()};
        rows << row(QStringLiteral("tier-") + QString::number(tier.threshold), tierView,
                    [&] { return tierRow(texts, tier.threshold, tier.badgeText, tier.description, isClaimed); });
    }

    const QStringList buttonView{QString::number(delta()), busy_ ? QStringLiteral("busy") : QString()};
    // A choice equal to the stored count needs no Confirm and falls through, so a full card still
    // offers Redeem then.
    if (pending_ && delta() != 0) {
        const int target = *pending_;
        // The target joins the value because the callback sends it: 3 to 5 and 4 to 6 share a
        // delta of 2 but need different totals.
        rows << row(QStringLiteral("confirm"), buttonView + QStringList{QString::number(target)}, [&] {
            auto* confirm = new MerovinButton(
                texts.confirm() + loyalty_choice::signedChange(delta()),
                busy_ ? std::function<void()>() : [this, target] { apply(target); }, MerovinButton::Variant::primary,
                MerovinButtonSize::regular, {}, busy_);
            confirm->setObjectName(QStringLiteral("stamp-confirm"));
            confirm->setFixedHeight(kMetrics.confirmHeight);
            confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            return confirm;
        });
    } else if (collected_ >= total_) {
        rows << row(QStringLiteral("unlocked"), true, [&] {
            auto* unlocked =
                new MerovinText(QStringLiteral("\U0001F381 ") + texts.rewardUnlocked(),
                                merovinFont(MerovinFontRole::labelStrong), palette::color(palette::kAccent));
            unlocked->setObjectName(QStringLiteral("stamp-unlocked"));
            unlocked->setAlignment(Qt::AlignHCenter);
            return unlocked;
        });
        // Sends 0 as the new total through the same path as Confirm, so a success also closes the
        // sheet.
        rows << row(QStringLiteral("redeem"), buttonView, [&] {
            auto* redeem = new MerovinButton(
                texts.redeemReward(), busy_ ? std::function<void()>() : [this] { apply(0); },
                MerovinButton::Variant::primary);
            redeem->setObjectName(QStringLiteral("stamp-redeem"));
            redeem->setFixedHeight(kMetrics.confirmHeight);
            redeem->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            redeem->setFill(QColor::fromRgba(kMetrics.claimed));
            return redeem;
        });
    }
    QWidget* body = box(QStringLiteral("body"), Qt::Vertical, rows, QMargins(), kMetrics.sectionGap);
    // Later calls skip this, so they count on box() to return the same body, already placed
    // inside.
    if (chrome_ == nullptr) {
        // The body keeps the style's margins around the rows.
        auto* holder = new QWidget();
        auto* column = new QVBoxLayout(holder);
        column->setSpacing(0);
        column->addWidget(body);
        chrome_ = new MerovinSheetChrome(holder);
    }
    showRows({chrome_});
}

} // namespace merovin
