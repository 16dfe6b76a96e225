#pragma once

#include "host/joined_worker.h"

namespace merovin::host {

// The worker connecting to the desktop's session bus ahead; its end is awaited when it goes, before the toolkit's.
using SessionBusPreload = JoinedWorker;

// Once the toolkit runs: connects the process to the session bus on a worker, so that the toolkit's accessibility
// bridge, which connects as the event loop first runs, finds the connection made (or found missing) and does not
// wait for it on the UI thread. Nothing where the desktop has no session bus.
[[nodiscard]] SessionBusPreload preloadSessionBus();

} // namespace merovin::host
