/*
 * Builds a column of rows, each with a name, a count and an optional share on one line and a
 * filled track below. The first row's value is the base from which every row's share and fill are
 * worked out, so the order of the rows matters. The constructor creates everything once, and only
 * the tracks paint themselves, from the fraction they were given.
 */
#include "app/widgets/analytics/funnel_bars.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/l10n/number_format.h"
#include "app/utils/analytics/analytics_format.h"
#include "app/widgets/analytics/chart_geometry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace merovin {

namespace {

// The rounded track with its gradient bar filled to `fraction`.
class FunnelTrack : public QWidget {
public:
    explicit FunnelTrack(double fraction) : fraction_(fraction)
    {
        setObjectName(QStringLiteral("funnelTrack"));
        // The class is local to this file, so the property lets outside code read the fraction
        // from a plain QWidget.
        setProperty("fraction", fraction);
        setFixedHeight(kAnalyticsMetrics.funnelTrackHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AnalyticsMetrics& m = kAnalyticsMetrics;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const qreal r = height() / 2.0;
        painter.setBrush(QColor::fromRgba(m.hairline));
        painter.drawRoundedRect(rect(), r, r);
        // With nothing to fill, only the empty track remains.
        if (fraction_ <= 0) {
            return;
        }
        const qreal length = width() * fraction_;
        const QRectF bar =
            isRightToLeft() ? QRectF(width() - length, 0, length, height()) : QRectF(0, 0, length, height());
        // The gradient spans the filled bar and not the whole track, so even a short bar runs
        // through both colours. It starts at the leading edge, which is the right one in a
        // right-to-left layout.
        QLinearGradient fill(isRightToLeft() ? bar.topRight() : bar.topLeft(),
                             isRightToLeft() ? bar.topLeft() : bar.topRight());
        fill.setColorAt(0, QColor::fromRgba(m.accent));
        fill.setColorAt(1, QColor::fromRgba(m.deepRed));
        painter.setBrush(fill);
        painter.drawRoundedRect(bar, r, r);
    }

private:
    double fraction_;
};

QLabel* text(const QString& content, MerovinFontRole role, QRgb colour)
{
    auto* label = new QLabel(content);
    label->setFont(merovinFont(role));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(colour).name()));
    return label;
}

} // namespace

FunnelBars::FunnelBars(const QList<Row>& rows, const QString& locale, bool showShares, QWidget* parent)
    : QWidget(parent)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    setObjectName(QStringLiteral("funnelBars"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(0);
    // An empty list gives a base of 0, which is never used because the loop below doesn't run.
    const qint64 base = rows.isEmpty() ? 0 : rows.first().second;
    for (int i = 0; i < rows.size(); ++i) {
        const auto& [label, value] = rows[i];
        auto* block = new QWidget;
        block->setObjectName(QStringLiteral("funnelRow"));
        block->setAccessibleName(label + QStringLiteral(": ") + QString::number(value));
        auto* blockLayout = new QVBoxLayout(block);
        blockLayout->setContentsMargins(QMargins(0, m.funnelBlockPadding, 0, m.funnelBlockPadding));
        blockLayout->setSpacing(m.funnelBlockPadding);
        auto* line = new QHBoxLayout;
        line->setSpacing(m.funnelShareGap);
        QLabel* name = text(label, MerovinFontRole::caption, m.light);
        // The name takes only the width left over by the count and the share, so a long name can't
        // push them out of the row.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(name, 1);
        line->addWidget(
            text(formatCount(static_cast<double>(value), locale), MerovinFontRole::captionBold, palette::kWhite));
        // The share is optional. Without one, or with shares turned off, no label is added and the
        // count sits at the end of the line.
        const std::optional<double> share = chart_geometry::funnelShare(i, value, base);
        if (showShares && share) {
            QLabel* shown = text(formatPercentNumber(*share, locale), MerovinFontRole::caption, m.grey);
            shown->setObjectName(QStringLiteral("funnelShare"));
            // A fixed width lines up the shares, and the counts before them, from row to row
            // however many digits they have. QLabel mirrors AlignRight, so the text stays at the
            // outer edge in both directions.
            shown->setFixedWidth(m.funnelShareWidth);
            shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->addWidget(shown);
        }
        blockLayout->addLayout(line);
        blockLayout->addWidget(new FunnelTrack(chart_geometry::funnelFraction(value, base)));
        column->addWidget(block);
    }
}

} // namespace merovin
