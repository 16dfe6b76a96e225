#include "host/startup_task_backend.h"

namespace merovin::host {

// A Linux process never runs from a store package: every call is answered "unavailable".
StartupTaskBackend platformStartupTaskBackend()
{
    return StartupTaskBackend{[] { return false; }, {}};
}

} // namespace merovin::host
