#pragma once

#include "tests/support/event_pump.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace merovin::test {

// Drags `handle` with the left button onto the top edge of `target`, as a user drags a row by its handle.
inline void dragRowOnto(QWidget* handle, QWidget* target)
{
    const QPoint start = handle->rect().center();
    const QPoint end = handle->mapFromGlobal(target->mapToGlobal(QPoint(20, 4)));
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, end, handle->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, end);
    drainEvents();
}

} // namespace merovin::test
