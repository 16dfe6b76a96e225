/*
 * Starts no thread here: the caller gets a default-constructed preload.
 */
#include "host/session_bus_preload.h"

namespace merovin::host {

SessionBusPreload preloadSessionBus()
{
    return {};
}

} // namespace merovin::host
