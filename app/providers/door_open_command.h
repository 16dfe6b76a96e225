#pragma once

#include "app/models/terminal.h"

#include <QCoroTask>
#include <QString>
#include <memory>

namespace merovin {

class TerminalService;

// What a door-opening attempt tells the user.
struct DoorOpenOutcome {
    QString message;
    bool ok = false;

    bool operator==(const DoorOpenOutcome&) const = default;
};

// Sends the open command for the terminal's door (5 s); never fails: a refusal gives the server's text, any
// other failure its friendly text.
QCoro::Task<DoorOpenOutcome> sendOpenDoor(std::shared_ptr<TerminalService> service, Terminal terminal);

} // namespace merovin
