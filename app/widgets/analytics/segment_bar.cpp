/*
 * Shows how a total divides into coloured parts, with a legend below that gives each part's name
 * and count. The constructor hands the same segment list to both, so their colours and order
 * agree. The bar computes its part widths anew at each paint and so follows any resize, while the
 * legend's texts are set once.
 */
#include "app/widgets/analytics/segment_bar.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_form_sheet.h"
#include "app/utils/analytics/analytics_format.h"
#include "app/widgets/analytics/chart_geometry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace merovin {

namespace {

// Paints the parts end to end over an empty track. It keeps its own segment list, so it can
// repaint after the constructor's argument is gone.
class StackedBar : public QWidget {
public:
    explicit StackedBar(const QList<Segment>& segments) : segments_(segments)
    {
        setObjectName(QStringLiteral("segmentTrack"));
        setFixedHeight(kAnalyticsMetrics.segmentHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal r = height() / 2.0;
        QPainterPath clip;
        clip.addRoundedRect(rect(), r, r);
        // The clip rounds the bar as a whole: only its outer ends are curved, and the parts meet
        // at straight edges.
        painter.setClipPath(clip);
        // The track is painted first, so it shows wherever no part covers it.
        painter.fillRect(rect(), QColor::fromRgba(kAnalyticsMetrics.hairline));
        QList<qint64> values;
        for (const Segment& segment : segments_) {
            values << segment.value;
        }
        // The widths are read by segment index below, so there must be one for each value, in the
        // same order.
        const QList<double> widths = chart_geometry::segmentWidths(values, width());
        double x = 0;
        for (int i = 0; i < segments_.size(); ++i) {
            if (widths[i] <= 0) {
                // A part without width is skipped and leaves x where it was, so the next part
                // closes up to the one before.
                continue;
            }
            // Widths of 50 and 150 in a 200 px bar start at 0 and 50, or at 150 and 0 from right
            // to left, so the first segment is always at the leading edge.
            const QRectF part = isRightToLeft() ? QRectF(width() - x - widths[i], 0, widths[i], height())
                                                : QRectF(x, 0, widths[i], height());
            painter.fillRect(part, segments_[i].colour);
            x += widths[i];
        }
    }

private:
    QList<Segment> segments_;
};

// A dot of fixed, equal sides, so the ellipse drawn into it is a circle.
class LegendDot : public QWidget {
public:
    explicit LegendDot(const QColor& colour) : colour_(colour)
    {
        setFixedSize(kAnalyticsMetrics.legendDot, kAnalyticsMetrics.legendDot);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_);
        painter.drawEllipse(rect());
    }

private:
    QColor colour_;
};

// Builds one legend item: dot, name and count in a row.
QWidget* legendEntry(const Segment& segment, const QString& locale)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    auto* entry = new QWidget;
    entry->setObjectName(QStringLiteral("segmentLegendEntry"));
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(QMargins());
    // The layout's own spacing is off because the gap after the dot and the gap before the count
    // are set separately.
    row->setSpacing(0);
    row->addWidget(new LegendDot(segment.colour));
    row->addSpacing(m.legendDotGap);
    auto* label = new QLabel(segment.label);
    label->setFont(merovinFont(MerovinFontRole::caption));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(m.light).name()));
    row->addWidget(label);
    row->addSpacing(m.legendValueGap);
    auto* value = new QLabel(formatCount(static_cast<double>(segment.value), locale));
    value->setFont(merovinFont(MerovinFontRole::captionBold));
    value->setStyleSheet(QStringLiteral("color: %1;").arg(palette::color(palette::kWhite).name()));
    row->addWidget(value);
    return entry;
}

} // namespace

SegmentBar::SegmentBar(const QList<Segment>& segments, const QString& locale, QWidget* parent) : QWidget(parent)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    setObjectName(QStringLiteral("segmentBar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(QMargins());
    column->setSpacing(m.segmentLegendGap);
    column->addWidget(new StackedBar(segments));
    QList<QWidget*> entries;
    // Segments with a value of 0 get an entry as well, although the bar shows no part for them.
    for (const Segment& segment : segments) {
        entries << legendEntry(segment, locale);
    }
    column->addWidget(new MerovinWrapRow(entries, m.legendSpacingX, m.legendSpacingY, Qt::AlignLeading));
}

} // namespace merovin
