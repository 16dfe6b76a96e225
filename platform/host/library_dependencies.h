#pragma once

#include <string>

namespace merovin {

// Loads the shared libraries that the library `file` needs and the process has not loaded, dependencies first and
// one at a time with a short pause after each, so that other threads' loads get in between; `file` itself is not
// loaded. Blocks: for a worker. Nothing where the platform loads libraries in its own way.
void loadLibraryDependencies(const std::string& file);

} // namespace merovin
