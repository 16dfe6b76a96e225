#pragma once

#include "app/models/terminal.h"
#include "app/providers/door_open_command.h"
#include "app/providers/terminal_service_source.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace merovin {

class AppLocalizations;
class TerminalService;

// The service of the session the widget runs in (AppContext's clients).
std::shared_ptr<TerminalService> terminalServiceOf(const QWidget* widget);

// Whether the session the widget runs in may open doors: a team member with "locations.view", or any session
// that is not a team member's (and a widget outside a session).
bool mayOpenDoors(const QWidget* widget);

// Asks to confirm, then sends the command with `busy` set around it and shows the outcome: as sheets inside the
// desktop shell, as alert dialogs elsewhere. Cancelling sends nothing. Runs in the caller's task scope.
QCoro::Task<> confirmAndOpenDoor(QPointer<QWidget> context, std::shared_ptr<TerminalService> service,
                                 std::function<void(bool)> busy, Terminal terminal);

// The compact confirmation: a sheet whose confirm sends the command; the outcome once it was confirmed, none
// when cancelled. `marked` is called with true before sending and false after.
QCoro::Task<std::optional<DoorOpenOutcome>> confirmCompactOpen(QPointer<QWidget> context,
                                                               std::shared_ptr<TerminalService> service,
                                                               std::function<void(bool)> marked, Terminal terminal,
                                                               QString locationName);

void initDoorsIcons();

} // namespace merovin
