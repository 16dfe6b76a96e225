#pragma once

#include "tests/support/event_pump.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace merovin::test {

// Presses Tab on the focused widget (else on `window`) until the widget named `name` has the keyboard focus;
// false when `steps` presses do not reach it.
inline bool tabTo(QWidget* window, const QString& name, int steps = 100)
{
    for (int i = 0; i < steps; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (focused != nullptr && focused->objectName() == name) {
            return true;
        }
        QTest::keyClick(focused != nullptr ? focused : window, Qt::Key_Tab);
        drainEvents();
    }
    return false;
}

} // namespace merovin::test
