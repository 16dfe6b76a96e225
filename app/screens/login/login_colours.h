#pragma once

#include <QColor>

class QWidget;

namespace merovin {

// Colours given through the widget's palette rather than a style sheet, so that the widget is polished by the
// plain style: a style sheet on a widget makes its polish, and its children's, match style rules.

// The widget's text (a label's) in `colour`.
void setTextColour(QWidget& widget, const QColor& colour);
// The widget's whole rectangle filled with `colour` under whatever it paints.
void setFillColour(QWidget& widget, const QColor& colour);

} // namespace merovin
