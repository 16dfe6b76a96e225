/*
 * Builds the KPI cards and arranges them in a grid. A tile stacks its title, its value and a line
 * for badge and sparkline inside an AnalyticsCard, and carries the combined text as its accessible
 * name. The grid uses no QLayout: arrange() computes the rows both for measuring and for placing,
 * so the height reported for a width agrees with the positions set on resize.
 */
#include "app/widgets/analytics/kpi_tile.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/widgets/analytics/analytics_card.h"
#include "app/widgets/analytics/delta_label.h"
#include "app/widgets/analytics/fit_label.h"
#include "app/widgets/analytics/sparkline.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace merovin {

namespace {

QWidget* tileContent(const QString& label, const QString& value, const std::optional<KpiDelta>& change,
                     const std::optional<QList<qint64>>& sparkline)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(QMargins());
    column->setSpacing(m.tileGap);
    auto* title = new QLabel;
    title->setFont(merovinFont(m.figureLabel));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(m.grey).name()));
    title->setText(QFontMetrics(title->font()).elidedText(label, Qt::ElideRight, 10000));
    title->setMinimumWidth(0);
    // The title's own width is ignored, so a long one can't force the tile to be wider than its
    // column.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(title);
    auto* shown = new FitLabel(value, merovinFont(MerovinFontRole::display), Qt::white);
    shown->setObjectName(QStringLiteral("kpiValue"));
    column->addWidget(shown);
    auto* line = new QWidget;
    // The line keeps its height even with neither badge nor sparkline, so tiles with and without
    // them stay equally tall.
    line->setFixedHeight(m.tileLineHeight);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(QMargins());
    row->setSpacing(m.tileSparkGap);
    if (change) {
        row->addWidget(new DeltaLabel(*change));
    }
    // A line needs two points. With fewer, the stretch takes the sparkline's place and keeps the
    // badge at the leading edge.
    if (sparkline && sparkline->size() > 1) {
        row->addWidget(new Sparkline(*sparkline), 1);
    } else {
        row->addStretch(1);
    }
    column->addWidget(line);
    return content;
}

} // namespace

QString KpiTile::accessibleText(const QString& label, const QString& value, const std::optional<KpiDelta>& change)
{
    QString text = label + QStringLiteral(", ") + value;
    if (change) {
        text += QStringLiteral(", ") + change->text;
    }
    return text;
}

KpiTile::KpiTile(const QString& label, const QString& value, const std::optional<KpiDelta>& change,
                 const std::optional<QList<qint64>>& sparkline, QWidget* parent)
    : QWidget(parent)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    setObjectName(QStringLiteral("kpiTile"));
    setAccessibleName(accessibleText(label, value, change));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(QMargins());
    layout->addWidget(new AnalyticsCard(tileContent(label, value, change, sparkline),
                                        QMargins(m.tilePaddingX, m.tilePaddingY, m.tilePaddingX, m.tilePaddingY)));
}

KpiGrid::KpiGrid(const QList<QWidget*>& tiles, QWidget* parent) : QWidget(parent), tiles_(tiles)
{
    setObjectName(QStringLiteral("kpiGrid"));
    for (QWidget* tile : tiles_) {
        // The grid becomes the parent and so deletes the tiles with itself. tiles_ holds plain
        // pointers, so a tile must not be deleted elsewhere while the grid is in use.
        tile->setParent(this);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int KpiGrid::columnsFor(int width, qreal textScale)
{
    // Both limits are exclusive: a width equal to the threshold, or a scale of exactly 1.4, still
    // gives two columns.
    return width < kAnalyticsMetrics.tileOneColumnWidth || textScale > 1.4 ? 1 : 2;
}

QSize KpiGrid::sizeHint() const
{
    // The width is never below the one-column threshold, so the hint always describes the
    // two-column arrangement, even before the first resize.
    const int width = std::max(kAnalyticsMetrics.tileOneColumnWidth, this->width());
    return QSize(width, arrange(width, false));
}

void KpiGrid::resizeEvent(QResizeEvent*)
{
    arrange(width(), true);
}

// Walks the tiles row by row and returns the total height for the width. The tiles are moved only
// when apply is true, so size queries leave the geometry alone.
int KpiGrid::arrange(int width, bool apply) const
{
    const int spacing = kAnalyticsMetrics.tileSpacing;
    const int columns = columnsFor(width, 1.0);
    // With a width of 411, a spacing of 10 and two columns, each tile gets (411 - 10) / 2 = 200
    // px, and the odd pixel is left at the trailing edge.
    const int tileWidth = (width - (columns - 1) * spacing) / columns;
    int y = 0;
    for (int start = 0; start < tiles_.size(); start += columns) {
        int rowHeight = 0;
        // The upper bound covers a last row that isn't full; a lone tile there keeps its single
        // column width.
        for (int i = start; i < std::min<int>(start + columns, tiles_.size()); ++i) {
            rowHeight = std::max(rowHeight, tiles_[i]->sizeHint().height());
        }
        if (apply) {
            for (int i = start; i < std::min<int>(start + columns, tiles_.size()); ++i) {
                const int column = i - start;
                // Columns are counted from the right edge in a right-to-left layout: with the
                // numbers above, column 0 starts at 211 and column 1 at 1.
                const int x = isRightToLeft() ? width - (column + 1) * tileWidth - column * spacing
                                              : column * (tileWidth + spacing);
                tiles_[i]->setGeometry(x, y, tileWidth, rowHeight);
            }
        }
        y += rowHeight + spacing;
    }
    // Every row adds a spacing after itself, so the last one is taken off: rows of 90 and 80 with
    // a spacing of 10 bring y to 190 and return 180.
    return tiles_.isEmpty() ? 0 : y - spacing;
}

} // namespace merovin
