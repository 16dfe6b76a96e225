#include "app/screens/mobile/widgets/loyalty_stamp_sheet.h"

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

LoyaltyStampSheet::LoyaltyStampSheet(firestore::Map pass, firestore::Map design,
                                     std::function<QCoro::Task<int>(QString, int)> onApply,
                                     std::function<QCoro::Task<>(int)> onClaim, StampImageFetch fetchImage,
                                     QWidget* parent)
    : QWidget(parent), pass_(std::move(pass)), design_(std::move(design)), onApply_(std::move(onApply)),
      onClaim_(std::move(onClaim))
{
    ensureLoyaltyResources();
    setObjectName(QStringLiteral("loyalty-stamp-sheet"));
    total_ = loyalty_figures::stampCapacityOf(&design_);
    collected_ = loyalty_figures::collectedStampsOf(&pass_);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(QMargins());
    rebuild();
    if (const std::optional<QString> url = loyalty_figures::stampImageUrlOf(&design_); url && fetchImage) {
        const QString address = *url;
        scope_.start([this, fetchImage, address] { return loadStampImage(fetchImage, address); });
    }
}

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

std::set<int> LoyaltyStampSheet::claimedTiers() const
{
    std::set<int> claimed = loyalty_figures::claimedTiersOf(&pass_);
    claimed.insert(claimedHere_.begin(), claimedHere_.end());
    return claimed;
}

void LoyaltyStampSheet::tapTile(int index)
{
    if (busy_) {
        return;
    }
    pending_ = loyalty_choice::pendingAfterTile(index, shown(), pending_, collected_);
    rebuild();
}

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

QCoro::Task<> LoyaltyStampSheet::applying(int count)
{
    busy_ = true;
    rebuild();
    bool ok = false;
    try {
        // The write finishes even when the sheet goes first.
        auto send = [apply = onApply_, count] { return apply(QStringLiteral("set"), count); };
        QCoro::Task<int> sending = TaskScope::application().run(std::move(send));
        collected_ = co_await std::move(sending);
        pending_.reset();
        ok = true;
    } catch (...) {
        rethrowIfCancelled();
        qCWarning(lcError).noquote() << QStringLiteral("Stamp update failed (set %1): %2")
                                            .arg(count)
                                            .arg(exceptionText(std::current_exception()));
    }
    busy_ = false;
    if (ok) {
        closeMerovinSheet(this);
        co_return;
    }
    rebuild();
    failed();
}

QCoro::Task<> LoyaltyStampSheet::claiming(int threshold)
{
    busy_ = true;
    rebuild();
    bool ok = false;
    try {
        auto send = [claimTier = onClaim_, threshold] { return claimTier(threshold); };
        QCoro::Task<> sending = TaskScope::application().run(std::move(send));
        co_await std::move(sending);
        claimedHere_.insert(threshold);
        ok = true;
    } catch (...) {
        rethrowIfCancelled();
        qCWarning(lcError).noquote() << QStringLiteral("Reward claim failed (tier %1): %2")
                                            .arg(threshold)
                                            .arg(exceptionText(std::current_exception()));
    }
    busy_ = false;
    rebuild();
    if (!ok) {
        failed();
    }
}

void LoyaltyStampSheet::rebuild()
{
    const AppLocalizations& texts = *catalogue();
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setSpacing(kMetrics.sectionGap);
    auto* heading = new MerovinText(QString::number(shown()) + QStringLiteral(" / ") + QString::number(total_) +
                                        QLatin1Char(' ') + texts.stamps().toLower(),
                                    merovinFont(kMetrics.titleFont, 600), Qt::white);
    heading->setObjectName(QStringLiteral("stamp-heading"));
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    auto* hint =
        new MerovinText(texts.tapStampsToSet(), merovinFont(kMetrics.hintFont), QColor::fromRgba(kMetrics.faceGrey), 0);
    hint->setAlignment(Qt::AlignHCenter);
    column->addWidget(hint);

    const int perRow =
        qMax(1, (kMetrics.pointsSheetWidth - kMetrics.compactTile) / (kMetrics.compactTile + kMetrics.tileGap) + 1);
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < total_; ++i) {
        if (i % perRow == 0) {
            row = new QHBoxLayout();
            row->setSpacing(kMetrics.tileGap);
            row->addStretch(1);
            column->addLayout(row);
        }
        auto* tile = new StampTile(kMetrics.compactTile, kMetrics.compactTileInset, false);
        tile->setObjectName(QStringLiteral("stamp-tile-") + QString::number(i));
        tile->setImage(stampImage_, 0, false);
        StampTileLook look;
        look.filled = i < shown();
        look.changed = pending_.has_value() && look.filled != (i < collected_);
        look.next = i == shown();
        look.last = i + 1 == total_;
        tile->setLook(look);
        if (!busy_) {
            tile->setOnTap([this, i] { tapTile(i); });
        }
        row->addWidget(tile);
        if (i % perRow == perRow - 1 || i + 1 == total_) {
            row->addStretch(1);
        }
    }

    const std::set<int> claimed = claimedTiers();
    for (const IntermediateRewardTier& tier : loyalty_figures::intermediateRewardTiers(&design_)) {
        auto* tierRow = new QHBoxLayout();
        tierRow->setSpacing(kMetrics.tierGap);
        tierRow->addWidget(new StampTierBadge(tier.badgeText, collected_ >= tier.threshold, kMetrics.compactBadge));
        tierRow->addWidget(new MerovinText(tier.description, merovinFont(kMetrics.hintFont), Qt::white, 0), 1);
        if (claimed.contains(tier.threshold)) {
            tierRow->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("check_circle")),
                                                   kMetrics.tierIcon, QColor::fromRgba(kMetrics.claimed)));
        } else if (collected_ >= tier.threshold) {
            const int threshold = tier.threshold;
            auto* button = MerovinButton::secondary(
                texts.claimReward(), busy_ ? std::function<void()>() : [this, threshold] { claim(threshold); },
                MerovinButtonSize::small);
            button->setObjectName(QStringLiteral("claim-tier-") + QString::number(threshold));
            tierRow->addWidget(button);
        } else {
            tierRow->addWidget(new MerovinIconView(MerovinIcon::rounded(QStringLiteral("lock")), kMetrics.tierIcon,
                                                   QColor::fromRgba(kMetrics.faceGrey)));
        }
        column->addLayout(tierRow);
    }

    if (pending_ && delta() != 0) {
        const int target = *pending_;
        auto* confirm = new MerovinButton(
            texts.confirm() + loyalty_choice::signedChange(delta()),
            busy_ ? std::function<void()>() : [this, target] { apply(target); }, MerovinButton::Variant::primary,
            MerovinButtonSize::regular, {}, busy_);
        confirm->setObjectName(QStringLiteral("stamp-confirm"));
        confirm->setFixedHeight(kMetrics.confirmHeight);
        confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(confirm);
    } else if (collected_ >= total_) {
        auto* unlocked = new MerovinText(QStringLiteral("\U0001F381 ") + texts.rewardUnlocked(),
                                         merovinFont(kMetrics.hintFont, 600), palette::color(palette::kAccent));
        unlocked->setObjectName(QStringLiteral("stamp-unlocked"));
        unlocked->setAlignment(Qt::AlignHCenter);
        column->addWidget(unlocked);
        auto* redeem = new MerovinButton(
            texts.redeemReward(), busy_ ? std::function<void()>() : [this] { apply(0); },
            MerovinButton::Variant::primary);
        redeem->setObjectName(QStringLiteral("stamp-redeem"));
        redeem->setFixedHeight(kMetrics.confirmHeight);
        redeem->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        redeem->setFill(QColor::fromRgba(kMetrics.claimed));
        column->addWidget(redeem);
    }

    auto* chrome = new MerovinSheetChrome(body, this);
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = chrome;
    layout_->addWidget(chrome);
}

} // namespace merovin
