/*
 * Both setters copy the widget's palette, change one role and set it back, so the other roles keep
 * their colours.
 */
#include "app/screens/login/login_colours.h"

#include <QPalette>
#include <QWidget>

namespace merovin {

void setTextColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

void setFillColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without this flag a plain child widget leaves its Window colour unpainted.
    widget.setAutoFillBackground(true);
}

} // namespace merovin
