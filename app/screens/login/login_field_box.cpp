/*
 * Holds the outline's colour and width from setOutline() until paintEvent() draws them along the
 * box's edge.
 */
#include "app/screens/login/login_field_box.h"

#include "app/screens/login/login_metrics.h"
#include "app/screens/login/login_outline.h"

#include <QPainter>

namespace merovin {

LoginFieldBox::LoginFieldBox(QWidget* parent) : QWidget(parent)
{
}

void LoginFieldBox::setOutline(const QColor& colour, int width)
{
    if (colour != colour_ || width != width_) {
        colour_ = colour;
        // This only schedules a repaint, so several changes in a row are painted together.
        width_ = width;
        update();
    }
}

void LoginFieldBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintLoginOutline(painter, rect(), colour_, width_, kLoginMetrics.cornerRadius);
}

} // namespace merovin
