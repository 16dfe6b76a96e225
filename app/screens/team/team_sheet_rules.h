#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

// The locations chosen in the invite sheet, in the order they were chosen, and the primary one.
struct TeamLocationSelection {
    QStringList selected;
    std::optional<QString> primary;
    bool operator==(const TeamLocationSelection&) const = default;
};

// Selecting adds the location (primary when none is); deselecting the primary one hands it to the first
// location still selected, or none.
TeamLocationSelection toggleTeamLocation(TeamLocationSelection selection, const QString& id, bool selected);
// The primary mark shows only while more than one location is selected.
bool showsPrimaryMark(const TeamLocationSelection& selection);
// An e-mail the invite sheet sends, once trimmed: one "@" with a name before it and a domain with a dot after
// it, no spaces.
bool isInviteEmail(const QString& email);
// The invitation's permissions: the role's preset keys without the owner-only ones.
QStringList invitePermissions(const QString& role);
// An edited member's permissions: its own list while the role stays "CUSTOM", else the preset's keys, both
// without the owner-only ones.
QStringList editedPermissions(const QString& role, const QStringList& current);

} // namespace merovin
