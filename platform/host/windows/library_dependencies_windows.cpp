#include "platform/host/library_dependencies.h"

namespace merovin {

// The system loads a library's dependencies in its own way here.
void loadLibraryDependencies(const std::string&)
{
}

} // namespace merovin
