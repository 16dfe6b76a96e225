#pragma once

#include "app/models/controller_status.h"
#include "app/models/terminal.h"
#include "app/screens/screen_base.h"
#include "app/widgets/doors/door_opening.h"
#include "platform/async/task_scope.h"

#include <optional>

namespace merovin {

class ControllerStatusHolder;

// One terminal: serial, location, door, its connection (a controller's live status read once at start, else
// the record) and readers, and for a controller's door the open-door action.
class TerminalDetailScreen : public ScreenBase {
    Q_OBJECT
public:
    // `services` makes the terminal service at first use; none: the session's. `permitted` is the session's
    // role test (none grants everything); the door opens with "locations.view".
    TerminalDetailScreen(Terminal terminal, QString locationName, TerminalServiceSource services = {},
                         std::function<bool(const QString& permission)> permitted = {}, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    std::shared_ptr<TerminalService> service();
    // The controller's live status, none until read or when the read failed or does not name it.
    std::optional<ControllerStatus> status() const;
    void openDoor();

    Terminal terminal_;
    QString locationName_;
    TerminalServiceSource services_;
    std::function<bool(const QString& permission)> permitted_;
    std::shared_ptr<TerminalService> service_;
    bool busy_ = false;
    ControllerStatusHolder* statuses_;
    TaskScope scope_{this};
};

} // namespace merovin
