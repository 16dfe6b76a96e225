#include "platform/os/package_identity_probe.h"

namespace merovin::os {

// Linux processes never run from a store package.
bool processHasPackageIdentity()
{
    return false;
}

std::optional<std::string> currentPackageFamilyName()
{
    return std::nullopt;
}

} // namespace merovin::os
