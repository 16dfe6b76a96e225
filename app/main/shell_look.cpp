#include "app/main/shell_look.h"

namespace merovin {

std::vector<ShellLook::Entry> shellLookEntries(const std::vector<DesktopNavDestination>& destinations)
{
    std::vector<ShellLook::Entry> entries;
    entries.reserve(destinations.size());
    for (const DesktopNavDestination& destination : destinations) {
        entries.push_back({destination.label, destination.route, destination.icon, destination.group});
    }
    return entries;
}

} // namespace merovin
