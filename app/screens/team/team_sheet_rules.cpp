/*
 * Holds the rules behind the team sheets as functions of their arguments alone: a selection goes
 * in by value and the changed copy comes back.
 */
#include "app/screens/team/team_sheet_rules.h"

#include "app/providers/team_permission_presets.h"

#include <QRegularExpression>

namespace merovin {

TeamLocationSelection toggleTeamLocation(TeamLocationSelection selection, const QString& id, bool selected)
{
    if (selected) {
        if (!selection.selected.contains(id)) {
            selection.selected.append(id);
        }
        if (!selection.primary) {
            selection.primary = id;
        }
        return selection;
    }
    selection.selected.removeAll(id);
    // With A, B, C selected and A primary, deselecting A makes B primary, while deselecting C
    // leaves A primary.
    if (selection.primary == id) {
        selection.primary = selection.selected.isEmpty() ? std::nullopt : std::optional(selection.selected.first());
    }
    return selection;
}

bool showsPrimaryMark(const TeamLocationSelection& selection)
{
    return selection.selected.size() > 1;
}

bool isInviteEmail(const QString& email)
{
    static const QRegularExpression address(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    return address.match(email.trimmed()).hasMatch();
}

QStringList invitePermissions(const QString& role)
{
    return filterGrantable(permissionPresetKeys(role));
}

QStringList editedPermissions(const QString& role, const QStringList& current)
{
    return filterGrantable(role == QLatin1String("CUSTOM") ? current : permissionPresetKeys(role));
}

} // namespace merovin
