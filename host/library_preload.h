#pragma once

#include "host/joined_worker.h"

namespace merovin::host {

// The worker loading the application library's dependencies ahead; its end is awaited when it goes.
using LibraryPreload = JoinedWorker;

// Starts loading, on a worker, the shared libraries that the library at `programRelativeFile` (a path below
// the running program's folder) needs and the process has not loaded, dependencies first and one at a time,
// so that the library's own load later finds them in place while the toolkit starts beside it; the library
// itself is not loaded. Nothing where the platform loads libraries in its own way.
[[nodiscard]] LibraryPreload preloadLibraryDependencies(const char* programRelativeFile);

} // namespace merovin::host
