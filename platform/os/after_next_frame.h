#pragma once

#include <functional>

class QWidget;

namespace merovin {

// Runs `callback` once after `widget` has next been painted (a repaint is requested). A widget that is not
// shown gets the callback on the next turn of the event loop. Nothing runs when the widget is destroyed
// first, so a callback may use the widget freely.
void runAfterNextFrame(QWidget* widget, std::function<void()> callback);

} // namespace merovin
