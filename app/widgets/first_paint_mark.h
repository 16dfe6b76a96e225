#pragma once

#include <QString>

class QWidget;

namespace merovin {

// Logs "<what> painted" under lcStartupTiming once the widget's first paint has reached the screen; does
// nothing (not even watch) while that category's info output is off.
void markFirstPaint(QWidget* widget, const QString& what);

} // namespace merovin
