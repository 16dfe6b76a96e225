#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

class AppLocalizations;

// The name and description of a role ("CUSTOM" and unknown roles read as custom).
QString teamRoleName(const QString& role, const AppLocalizations& texts);
QString teamRoleDescription(const QString& role, const AppLocalizations& texts);
// A selectable role card with its name, description and radio mark ("team-role-<role>").
QWidget* teamRoleTile(const QString& role, bool selected, std::function<void()> onTap, const AppLocalizations& texts);
// The roles the sheets offer, in order.
const QStringList& offeredTeamRoles();
// A section label of the sheets.
QWidget* teamSheetLabel(const QString& text);

} // namespace merovin
