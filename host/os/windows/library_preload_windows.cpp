#include "host/library_preload.h"

namespace merovin::host {

// The system loads a library's dependencies in its own way here.
LibraryPreload preloadLibraryDependencies(const char*)
{
    return {};
}

} // namespace merovin::host
