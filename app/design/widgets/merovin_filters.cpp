/*
 * Turns a filter's label, choice and value into the two texts of its button, then builds that
 * button as a tap target holding an icon, the text and an expand arrow. The texts are fixed when
 * the button is built. A separate strip sets such buttons side by side in a scrolling row and
 * paints a line along its bottom edge.
 */
#include "app/design/widgets/merovin_filters.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_section_metrics.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

// A given valueText wins over the choice's label, and an empty result falls back to the filter's
// label. With label "Status" and choice "Open" the button shows "Open" and its tooltip is "Status:
// Open".
MerovinFilterTexts merovinFilterTexts(const QString& label, const std::optional<QString>& choiceLabel,
                                      const std::optional<QString>& valueText)
{
    QString shown = choiceLabel.value_or(QString());
    if (valueText) {
        shown = *valueText;
    }
    // A valueText that is present but empty also ends here, so the filter's label appears and not
    // the choice's.
    if (shown.isEmpty()) {
        shown = label;
    }
    return {shown, shown == label ? label : label + ": " + shown};
}

MerovinFilterButtonBase::MerovinFilterButtonBase(const QString& label, const MerovinFilterTexts& texts,
                                                 const MerovinIcon& icon, bool active, int maxWidth, QWidget* parent)
    : MerovinTapTarget(parent), shown_(texts.shown), active_(active)
{
    const MerovinFilterMetrics& m = kFilterMetrics;
    setObjectName("merovin-filter-button");
    setFixedHeight(m.height);
    setMaximumWidth(maxWidth);
    setRadius(m.radius);
    setFill(color(kSurface));
    // The active state changes nothing but the border colour.
    setBorder(active ? color(kAccent) : color(kLine), m.border);
    setHoverFill(color(kLine));
    setFocusRing(m.radius, 0);
    setToolTip(texts.tooltip);
    // The accessible name is the bare label; the chosen value is found in the shown text and the
    // tooltip.
    setAccessibleName(label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m.sidePadding, 0, m.sidePadding, 0);
    row->setSpacing(0);
    row->addWidget(new MerovinIconView(icon, m.icon, color(kSecondary)));
    row->addSpacing(m.iconGap);
    auto* text = new MerovinText(texts.shown, merovinFont(m.label), Qt::white);
    text->setObjectName("merovin-filter-text");
    row->addWidget(text, 1);
    row->addSpacing(m.expandGap);
    row->addWidget(new MerovinIconView(MerovinIcon::filled("expand_more"), m.expandIcon, color(kSecondary)));
    // Maximum makes the size hint the upper limit: the button may shrink in a tight row but does
    // not stretch.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

MerovinFilterStrip::MerovinFilterStrip(const QList<QWidget*>& children, QWidget* parent) : QWidget(parent)
{
    setObjectName("merovin-filter-strip");
    const MerovinFilterMetrics& m = kFilterMetrics;
    setFixedHeight(m.stripHeight);
    QHBoxLayout* row = merovinScrollingRow(this, QMargins(0, 0, 0, m.stripLine), m.stripGap);
    for (QWidget* child : children) {
        row->addWidget(child, 0, Qt::AlignVCenter);
    }
    // Takes up the leftover width, so the buttons stay packed at the start of the row.
    row->addStretch(1);
}

void MerovinFilterStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), color(kLine));
}

} // namespace merovin
