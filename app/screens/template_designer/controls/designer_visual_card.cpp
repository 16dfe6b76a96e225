/*
 * Draws a selectable card with a visual above its label, and the icon tile that can serve as that
 * visual. setSelected() is the one place where the choice changes: it recolours the label, passes
 * the state on to a tile and schedules a repaint. Hover and focus aren't stored here; their events
 * only trigger a repaint, and paintEvent() reads them from the base class.
 */
#include "app/screens/template_designer/controls/designer_visual_card.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_text.h"
#include "app/screens/template_designer/designer_metrics.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace merovin {

DesignerVisualCard::DesignerVisualCard(QWidget* visual, const QString& label, bool selected,
                                       std::function<void()> onTap, QWidget* parent)
    : MerovinTapTarget(parent), visual_(visual)
{
    // The base's hover fill is turned off because paintEvent() shows hover through the border.
    setHoverFill(Qt::transparent);
    setRadius(kDesignerMetrics.cardRadius);
    setAccessibleName(label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kDesignerMetrics.cardPadding);
    column->setSpacing(kDesignerMetrics.smallGap);
    column->addWidget(visual, 0, Qt::AlignHCenter);
    label_ = new MerovinText(label, merovinFont(MerovinFontRole::captionBold), palette::color(palette::kLight), 2);
    label_->setAlignment(Qt::AlignHCenter);
    column->addWidget(label_);
    setOnTap(std::move(onTap));
    connect(this, &MerovinTapTarget::hoverChanged, this, [this](bool) { update(); });
    // Has to follow the creation of label_, which it recolours.
    setSelected(selected);
}

void DesignerVisualCard::setSelected(bool selected)
{
    selected_ = selected;
    label_->setColor(selected ? palette::color(palette::kAccent) : palette::color(palette::kLight));
    // A visual of another type isn't told of the choice.
    if (auto* tile = dynamic_cast<DesignerIconTile*>(visual_)) {
        tile->setSelected(selected);
    }
    setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    update();
}

// The border depends on hasFocus(), so gaining or losing focus needs a repaint.
void DesignerVisualCard::focusInEvent(QFocusEvent* event)
{
    MerovinTapTarget::focusInEvent(event);
    update();
}

void DesignerVisualCard::focusOutEvent(QFocusEvent* event)
{
    MerovinTapTarget::focusOutEvent(event);
    update();
}

void DesignerVisualCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal r = kDesignerMetrics.cardRadius;
    if (selected_) {
        painter.setBrush(palette::withOpacity(palette::kAccent, 0.1));
        painter.setPen(QPen(palette::color(palette::kAccent), 1.5));
        // The inset is half the pen width, 0.75 for 1.5 and 0.5 for 1 below, so the edge isn't
        // clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), r, r);
        return;
    }
    // Reached only by unselected cards, so a selected one looks the same with hover or focus.
    const bool highlighted = hovered() || hasFocus();
    painter.setBrush(palette::color(palette::kSurface));
    painter.setPen(QPen(highlighted ? palette::color(palette::kStrongLine) : palette::color(palette::kLine), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}

DesignerIconTile::DesignerIconTile(const QString& icon, int size, QWidget* parent) : QWidget(parent), icon_(icon)
{
    setFixedSize(size, size);
}

void DesignerIconTile::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

void DesignerIconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (selected_) {
        // Both points share the same height, so the colour runs straight from left to right.
        QLinearGradient accent(rect().topLeft(), rect().topRight());
        accent.setColorAt(0, palette::color(palette::kAccent));
        accent.setColorAt(1, palette::color(palette::kWarmRed));
        painter.setBrush(accent);
    } else {
        painter.setBrush(palette::color(palette::kLine));
    }
    const qreal r = kDesignerMetrics.tileCorner;
    painter.drawRoundedRect(QRectF(rect()), r, r);
    // Half the tile's size and centred: in a 40 px tile the icon spans 10 to 30.
    const QRectF icon(width() / 4.0, height() / 4.0, width() / 2.0, height() / 2.0);
    paintMerovinIcon(painter, icon, MerovinIcon::rounded(icon_),
                     selected_ ? palette::color(palette::kWhite) : palette::color(palette::kSecondary));
}

} // namespace merovin
