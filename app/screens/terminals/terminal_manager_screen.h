#pragma once

#include "app/models/controller_status.h"
#include "app/screens/screen_base.h"
#include "app/screens/terminals/terminal_editor_dialog.h"
#include "app/widgets/doors/door_opening.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <vector>

namespace merovin {

class ControllerStatusHolder;
class LocationsProvider;
class TerminalRegistryHolder;
class TerminalsProvider;

// The registry of the account's door terminals and of the controllers seen but not registered: registers,
// edits and removes terminals through the terminal API (the list follows the terminals holder), opens doors,
// and reloads the controllers' live state every 20 s. While an action runs every action control is disabled.
class TerminalManagerScreen : public ScreenBase {
    Q_OBJECT
public:
    // `services` makes the terminal service at first use; none: the session's. `permitted` is the session's
    // role test (none grants everything): doors are opened with "locations.view", the registry changed with
    // "locations.edit".
    TerminalManagerScreen(LocationsProvider* locations, TerminalsProvider* terminals,
                          TerminalServiceSource services = {},
                          std::function<bool(const QString& permission)> permitted = {}, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    std::shared_ptr<TerminalService> service();
    const ControllerStatuses& statuses() const;
    const std::vector<DiscoveredDevice>& discovered() const;
    QWidget* terminalRow(const Terminal& terminal, const QMap<QString, QString>& names);
    QWidget* discoveredRow(const DiscoveredDevice& device);
    void loadStatus();
    void loadDiscovered();
    // Runs a registry change with the busy flag set; reloads on success, shows an error toast on failure.
    void run(std::function<QCoro::Task<std::optional<QString>>(TerminalRegistryHolder&)> change);
    void add(std::optional<DiscoveredDevice> device);
    void edit(const Terminal& terminal);
    void remove(const Terminal& terminal);
    void open(const Terminal& terminal);
    void setBusy(bool busy);
    QList<TerminalLocationOption> locationOptions() const;

    QPointer<LocationsProvider> locations_;
    QPointer<TerminalsProvider> terminals_;
    TerminalServiceSource services_;
    std::function<bool(const QString& permission)> permitted_;
    std::shared_ptr<TerminalService> service_;
    bool busy_ = false;
    TerminalRegistryHolder* registry_;
    ControllerStatusHolder* statuses_;
    QPointer<QWidget> addButton_;
    TimerHandle timer_;
    TaskScope scope_{this};
};

} // namespace merovin
