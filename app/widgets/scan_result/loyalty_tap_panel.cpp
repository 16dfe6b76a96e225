/*
 * Shows what a tap did to a loyalty card: a headline, the stamps as dots, the progress in words
 * and the rewards reached. The panel builds all its lines once in the constructor from the result
 * and the pass template, and its paintEvent only draws the tinted frame behind them. StampDots
 * draws one disc per stamp and wraps them into rows. Its height and its painting both rely on
 * perRow, so the room asked for matches what is drawn.
 */
#include "app/widgets/scan_result/loyalty_tap_panel.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/stamp_texts.h"
#include "app/models/loyalty_tap_summary.h"
#include "app/widgets/scan_result/loyalty_tap_panel_metrics.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace merovin {

namespace {

constexpr const LoyaltyTapPanelMetrics& kMetrics = kLoyaltyTapPanelMetrics;

const MerovinIcon kRewardIcon = MerovinIcon::rounded(QStringLiteral("card_giftcard"));

} // namespace

// Says whether a result has anything for the panel to show. The constructor does not check this
// itself: it treats each status other than failed as a success.
bool LoyaltyTapPanel::showsFor(const LoyaltyTapResult& result)
{
    return result.status == LoyaltyTapStatus::stamped || result.status == LoyaltyTapStatus::alreadyComplete ||
           result.status == LoyaltyTapStatus::failed;
}

LoyaltyTapPanel::LoyaltyTapPanel(const LoyaltyTapResult& result, const std::optional<firestore::Map>& passTemplate,
                                 const AppLocalizations& texts, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loyalty-tap-panel"));
    const bool failed = result.status == LoyaltyTapStatus::failed;
    // Used for the icon, the headline and, in paintEvent, the frame, so a failure colours them all
    // alike.
    tone_ = palette::color(failed ? palette::kError : palette::kAccent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMetrics.padding);
    column->setSpacing(kMetrics.lineGap);

    auto* headline = new QHBoxLayout;
    headline->setSpacing(kMetrics.iconGap);
    // A failure is tested before completeness, here and for the title, so a failed update of a
    // complete card still reads as a failure.
    const MerovinIcon icon = failed            ? MerovinIcon::rounded(QStringLiteral("error_outline"))
                             : result.complete ? kRewardIcon
                                               : MerovinIcon::rounded(QStringLiteral("approval"));
    headline->addWidget(new MerovinIconView(icon, kMetrics.iconSize, tone_));
    const QString title = failed            ? texts::stampUpdateFailed(texts)
                          : result.complete ? texts::stampCardCompleted(texts)
                                            : texts::stampAddedOnTap(texts);
    auto* titleText = new MerovinText(title, merovinFont(MerovinFontRole::leadStrong), tone_, 0);
    titleText->setObjectName(QStringLiteral("loyalty-tap-headline"));
    headline->addWidget(titleText, 1);
    column->addLayout(headline);

    // Points into passTemplate without a copy and is null without a template; it is used only
    // within this constructor.
    const firestore::Map* design = passTemplate ? &*passTemplate : nullptr;
    // Without a capacity there is neither a row of dots nor a progress text, but the reward lines
    // below can still appear.
    if (result.capacity > 0) {
        // Tiers that share a threshold mark the same dot once.
        std::set<int> thresholds;
        for (const StampRewardTier& tier : LoyaltyTapSummary::tiersOf(design)) {
            thresholds.insert(tier.threshold);
        }
        auto* dots = new StampDots(result.collected, result.capacity, std::move(thresholds));
        dots->setObjectName(QStringLiteral("loyalty-tap-dots"));
        column->addWidget(dots);
        auto* progress = new MerovinText(texts::stampProgress(texts, result.collected, result.capacity),
                                         merovinFont(kLoyaltyTapLineFont), palette::color(palette::kWhite));
        progress->setObjectName(QStringLiteral("loyalty-tap-progress"));
        column->addWidget(progress);
    }
    const LoyaltyTapSummary summary = LoyaltyTapSummary::of(result, design);
    for (const StampRewardTier& tier : summary.unlocked) {
        // The line consists of the reward's description, so a tier without one is left out.
        if (tier.description.isEmpty()) {
            continue;
        }
        auto* unlocked =
            new MerovinText(texts::stampRewardUnlocked(texts, tier.description),
                            merovinFont(MerovinFontRole::labelStrong), palette::color(palette::kSuccess), 0);
        unlocked->setObjectName(QStringLiteral("loyalty-tap-unlocked"));
        column->addWidget(unlocked);
    }
    if (summary.toRedeem > 0) {
        auto* redeem = new MerovinText(texts::stampRewardsToRedeem(texts, summary.toRedeem),
                                       merovinFont(MerovinFontRole::label), palette::color(palette::kSecondary));
        redeem->setObjectName(QStringLiteral("loyalty-tap-to-redeem"));
        column->addWidget(redeem);
    }
}

void LoyaltyTapPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = tone_;
    fill.setAlphaF(0.1f);
    QColor border = tone_;
    border.setAlphaF(0.6f);
    painter.setPen(QPen(border, 1));
    // A faint fill under a stronger border, both of the panel's tone.
    painter.setBrush(fill);
    // Moved in by half the one-pixel pen, so the whole border falls inside the widget and is not
    // cut at its edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kMetrics.radius, kMetrics.radius);
}

StampDots::StampDots(int collected, int capacity, std::set<int> thresholds, QWidget* parent)
    : QWidget(parent), collected_(collected), capacity_(capacity), thresholds_(std::move(thresholds))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth, since a narrower widget needs more rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int StampDots::perRow(int width) const
{
    // A row of n dots has only n - 1 gaps, so one gap is added to the width before dividing. With
    // a dot of 20 and a gap of 6, for example, a width of 100 holds 106 / 26 = 4 dots. At least 1
    // is returned, as the callers divide by it.
    return std::max(1, (width + kMetrics.dotGap) / (kMetrics.dot + kMetrics.dotGap));
}

int StampDots::heightForWidth(int width) const
{
    // Rounds up: 10 stamps at 4 in a row give (10 + 3) / 4 = 3 rows. The gap after the last row is
    // taken off again, and with no stamps the negative rest becomes 0.
    const int rows = (capacity_ + perRow(width) - 1) / perRow(width);
    return std::max(0, rows * (kMetrics.dot + kMetrics.dotGap) - kMetrics.dotGap);
}

QSize StampDots::sizeHint() const
{
    // The preferred width puts every stamp in a single row.
    const int width = capacity_ * (kMetrics.dot + kMetrics.dotGap) - kMetrics.dotGap;
    return {std::max(0, width), heightForWidth(std::max(width, kMetrics.dot))};
}

void StampDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int columns = perRow(width());
    // Counts from 1, as the collected number and the thresholds do; the position subtracts 1. With
    // 4 columns stamp 5 is in column 0 of row 1.
    for (int i = 1; i <= capacity_; ++i) {
        const int column = (i - 1) % columns;
        const int row = (i - 1) / columns;
        const QRectF disc(column * (kMetrics.dot + kMetrics.dotGap), row * (kMetrics.dot + kMetrics.dotGap),
                          kMetrics.dot, kMetrics.dot);
        // More collected stamps than the capacity simply fill every dot.
        const bool filled = i <= collected_;
        const bool tier = thresholds_.contains(i);
        const qreal border = tier ? kMetrics.tierDotBorder : kMetrics.dotBorder;
        painter.setPen(QPen(palette::color(filled ? palette::kAccent : palette::kStrongLine), border));
        painter.setBrush(filled ? QBrush(palette::color(palette::kAccent)) : Qt::NoBrush);
        // The pen is centred on the outline, so drawing in by half the border keeps both border
        // widths within the same disc size.
        painter.drawEllipse(disc.adjusted(border / 2, border / 2, -border / 2, -border / 2));
        if (tier) {
            const QRectF icon(disc.center() - QPointF(kMetrics.dotIcon / 2.0, kMetrics.dotIcon / 2.0),
                              QSizeF(kMetrics.dotIcon, kMetrics.dotIcon));
            // The reward icon changes colour on a filled dot, to stand out from the accent fill.
            paintMerovinIcon(painter, icon, kRewardIcon, palette::color(filled ? palette::kPage : palette::kSecondary));
        }
    }
}

} // namespace merovin
