#pragma once

#include <optional>
#include <string>

namespace merovin::os {

// Whether the process runs with a package identity (a store build); false on every error.
bool processHasPackageIdentity();

// The package family name (UTF-8) of a packaged process; none when not packaged or not readable.
std::optional<std::string> currentPackageFamilyName();

} // namespace merovin::os
