#pragma once

#include "app/design/widgets/sheet_base.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace merovin {

class AppLocalizations;
class MerovinFormSheet;

// The name and description of a role ("CUSTOM" and unknown roles read as custom).
QString teamRoleName(const QString& role, const AppLocalizations& texts);
QString teamRoleDescription(const QString& role, const AppLocalizations& texts);
// A selectable role card with its name, description and radio mark ("team-role-<role>").
QWidget* teamRoleTile(const QString& role, bool selected, std::function<void()> onTap, const AppLocalizations& texts);
// The roles the sheets offer, in order.
const QStringList& offeredTeamRoles();
// A section label of the sheets.
QWidget* teamSheetLabel(const QString& text);
// A sheet's scrolling form around `body`.
SheetFormView teamSheetView(const QString& title, QWidget* body, const QList<QWidget*>& actions, bool busy);
// Sizes a kept form's scrolling body again to its rows.
void refitTeamSheet(MerovinFormSheet* form);

} // namespace merovin
