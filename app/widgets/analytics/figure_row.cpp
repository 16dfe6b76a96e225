/*
 * Builds one equally wide column per figure, with a FitLabel for the value above a wrapped
 * caption. All the work is done in the constructor, and the layouts own and place the widgets from
 * then on.
 */
#include "app/widgets/analytics/figure_row.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/widgets/analytics/fit_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace merovin {

FigureRow::FigureRow(const QList<Figure>& figures, QWidget* parent) : QWidget(parent)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    setObjectName(QStringLiteral("figureRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(QMargins());
    row->setSpacing(m.figureSpacing);
    for (const auto& [label, value] : figures) {
        auto* figure = new QWidget;
        figure->setObjectName(QStringLiteral("figure"));
        figure->setAccessibleName(label + QStringLiteral(", ") + value);
        // Ignoring the natural width lets the equal stretch factors alone divide the row, so a
        // long value shrinks instead of widening its column.
        figure->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* column = new QVBoxLayout(figure);
        column->setContentsMargins(QMargins());
        column->setSpacing(0);
        column->addWidget(new FitLabel(value, merovinFont(MerovinFontRole::heading), Qt::white));
        auto* caption = new QLabel(label);
        caption->setFont(merovinFont(m.figureLabel));
        caption->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(m.grey).name()));
        caption->setWordWrap(true);
        // Wrapping stops at two lines of text; a longer caption can't make the row taller.
        caption->setMaximumHeight(2 * caption->fontMetrics().lineSpacing());
        column->addWidget(caption);
        column->addStretch(1);
        // Top alignment keeps the values level when one caption wraps and its neighbour's doesn't.
        row->addWidget(figure, 1, Qt::AlignTop);
    }
}

} // namespace merovin
