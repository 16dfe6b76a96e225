#pragma once

#include <functional>

class QEvent;
class QObject;
class QWidget;

namespace merovin {

// Runs `callback` once after `widget` has next been painted (a repaint is requested); a widget wholly covered
// by children that paint all of themselves counts as painted when one of them is. A widget that is not shown
// gets the callback on the next turn of the event loop. Nothing runs when the widget is destroyed first, so a
// callback may use the widget freely.
void runAfterNextFrame(QWidget* widget, std::function<void()> callback);

// Whether `event`, delivered to `receiver`, paints `widget` or a widget inside it in the same window.
bool paintsWithin(const QWidget& widget, const QObject* receiver, const QEvent& event);

} // namespace merovin
