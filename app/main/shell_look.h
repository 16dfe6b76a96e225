#pragma once

#include "app/design/widgets/merovin_icon.h"
#include "app/l10n/app_locale.h"
#include "app/models/reader_config_issue.h"
#include "app/screens/desktop/desktop_nav_destinations.h"
#include "app/screens/desktop/sidebar_account.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace merovin {

// Everything the main shell's frame shows that its own parts do not follow themselves: a rebuild that
// would show the same look keeps the frame that is there.
struct ShellLook {
    enum class Kind { loading, error, desktop };
    struct Entry {
        QString label;
        QString route;
        MerovinIcon icon;
        DesktopNavGroup group = DesktopNavGroup::primary;
        bool operator==(const Entry&) const = default;
    };

    Kind kind = Kind::loading;
    AppLocale locale;
    QString error;
    QString location;
    std::vector<Entry> destinations;
    std::optional<int> selected;
    std::optional<QString> parent;
    bool collapsed = false;
    DesktopSidebarAccount account;
    std::optional<ReaderConfigIssue> configIssue;
    // Counts the pages set: a new page is a new look even where it takes the old one's address.
    quint64 pageGeneration = 0;

    bool operator==(const ShellLook&) const = default;
};

// True when `a` and `b` are both signed-in looks that differ at most in the sidebar's destinations, selection and
// account tile.
bool onlySidebarDiffers(const ShellLook& a, const ShellLook& b);

// True when `a` and `b` are both signed-in looks that differ only in the page they hold.
bool onlyPageDiffers(const ShellLook& a, const ShellLook& b);

// The entries of `destinations` as the sidebar shows them.
std::vector<ShellLook::Entry> shellLookEntries(const std::vector<DesktopNavDestination>& destinations);

} // namespace merovin
