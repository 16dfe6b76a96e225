/*
 * Supplies the frame parts of the analytics pages: a card that paints its fill and border behind
 * one content widget, a section that sets a title above such a card, and a thin separator line. A
 * section wraps its content in a card itself, so callers pass the bare content. Content is added
 * through layouts, which makes it a child of the card and ties its lifetime to it.
 */
#include "app/widgets/analytics/analytics_card.h"

#include "app/design/theme/analytics_metrics.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/l10n/upper_case_label.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace merovin {

AnalyticsCard::AnalyticsCard(QWidget* content, const QMargins& margins, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->addWidget(content);
}

void AnalyticsCard::paintEvent(QPaintEvent*)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(m.hairline), 1));
    painter.setBrush(QColor::fromRgba(m.cardFill));
    // A 1 px pen is centred on its path, so the half-pixel inset puts the border exactly on the
    // outermost pixels: at width 100 the path runs from 0.5 to 99.5 and the line stays within 0 to
    // 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m.cardRadius, m.cardRadius);
}

AnalyticsSection::AnalyticsSection(const QString& title, QWidget* content, const QString& localeName, QWidget* parent)
    : QWidget(parent)
{
    const AnalyticsMetrics& m = kAnalyticsMetrics;
    auto* layout = new QVBoxLayout(this);
    // The gap above belongs to the section itself, so stacked sections are spaced without help
    // from the outer layout.
    layout->setContentsMargins(QMargins(0, m.sectionGap, 0, 0));
    layout->setSpacing(m.sectionTitleGap);
    auto* header = new QLabel(upperCaseLabel(title, localeName));
    header->setObjectName(QStringLiteral("analyticsSectionTitle"));
    header->setFont(merovinFont(m.cardHeader));
    header->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(m.muted).name()));
    header->setContentsMargins(QMargins(m.sectionTitleInset, 0, m.sectionTitleInset, 0));
    layout->addWidget(header);
    const int pad = m.cardPadding;
    layout->addWidget(new AnalyticsCard(content, QMargins(pad, pad, pad, pad)));
}

// The line is returned without a parent, so the caller owns it until it is added to a layout,
// which also gives it its width.
QWidget* analyticsHairline()
{
    auto* line = new QWidget;
    line->setFixedHeight(kAnalyticsMetrics.hairlineWidth);
    // A plain child widget does not paint its background by itself; with this flag Qt fills it
    // with the palette's Window colour set below.
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(kAnalyticsMetrics.hairline));
    line->setPalette(colours);
    return line;
}

} // namespace merovin
