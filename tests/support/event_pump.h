#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace merovin::test {

// Test harness only: lets work posted to the event loop (queued calls, deleteLater, layout) run, the way
// the application's own loop would between two events. Application code never pumps events itself.
inline void drainEvents(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace merovin::test
