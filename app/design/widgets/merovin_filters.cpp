#include "app/design/widgets/merovin_filters.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_layout.h"
#include "app/design/widgets/merovin_text.h"

namespace merovin {

using namespace palette;

MerovinFilterTexts merovinFilterTexts(const QString& label, const std::optional<QString>& choiceLabel,
                                      const std::optional<QString>& valueText)
{
    QString shown = choiceLabel.value_or(QString());
    if (valueText) {
        shown = *valueText;
    }
    if (shown.isEmpty()) {
        shown = label;
    }
    return {shown, shown == label ? label : label + ": " + shown};
}

MerovinFilterButtonBase::MerovinFilterButtonBase(const QString& label, const MerovinFilterTexts& texts,
                                                 const MerovinIcon& icon, bool active, int maxWidth, QWidget* parent)
    : MerovinTapTarget(parent), shown_(texts.shown), active_(active)
{
    setObjectName("merovin-filter-button");
    setFixedHeight(36);
    setMaximumWidth(maxWidth);
    setRadius(8);
    setFill(color(kSurface));
    setBorder(active ? color(kAccent) : color(kLine), 1);
    setHoverFill(color(kLine));
    setFocusRing(8, 0);
    setToolTip(texts.tooltip);
    setAccessibleName(label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    row->addWidget(new MerovinIconView(icon, 16, color(kSecondary)));
    row->addSpacing(8);
    auto* text = new MerovinText(texts.shown, merovinFont(13, 600), Qt::white);
    text->setObjectName("merovin-filter-text");
    row->addWidget(text, 1);
    row->addSpacing(4);
    row->addWidget(new MerovinIconView(MerovinIcon::filled("expand_more"), 18, color(kSecondary)));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

MerovinFilterStrip::MerovinFilterStrip(const QList<QWidget*>& children, QWidget* parent) : QWidget(parent)
{
    setObjectName("merovin-filter-strip");
    setFixedHeight(52);
    QHBoxLayout* row = merovinScrollingRow(this, QMargins(0, 0, 0, 1), 8);
    for (QWidget* child : children) {
        row->addWidget(child, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
}

void MerovinFilterStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), color(kLine));
}

} // namespace merovin
