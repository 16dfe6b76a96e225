/*
 * Tells whether two desktop looks differ only in parts that can be updated in place. Each check
 * levels the permitted fields on copies and compares the rest with the default equality, so a
 * field added to the look counts as a difference until it is levelled here.
 */
#include "app/main/shell_look.h"

namespace merovin {

bool onlySidebarDiffers(const ShellLook& a, const ShellLook& b)
{
    if (a.kind != ShellLook::Kind::desktop || b.kind != ShellLook::Kind::desktop) {
        return false;
    }
    ShellLook left = a;
    ShellLook right = b;
    for (ShellLook* look : {&left, &right}) {
        look->destinations.clear();
        look->selected.reset();
        look->account = {};
    }
    return left == right;
}

bool onlyPageDiffers(const ShellLook& a, const ShellLook& b)
{
    if (a.kind != ShellLook::Kind::desktop || b.kind != ShellLook::Kind::desktop) {
        return false;
    }
    ShellLook right = b;
    // Looks with generations 3 and 4 and all else equal pass; so do two equal looks.
    right.pageGeneration = a.pageGeneration;
    return a == right;
}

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
