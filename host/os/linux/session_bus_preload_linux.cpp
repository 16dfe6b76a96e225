#include "host/session_bus_preload.h"

#include <QDBusConnection>
#include <thread>

namespace merovin::host {

SessionBusPreload preloadSessionBus()
{
    // The toolkit keeps the process's one session connection, and the answer when there is none.
    return SessionBusPreload(std::thread([] { (void)QDBusConnection::sessionBus(); }));
}

} // namespace merovin::host
