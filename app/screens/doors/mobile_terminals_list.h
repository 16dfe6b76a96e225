#pragma once

#include "app/screens/screen_base.h"
#include "app/widgets/doors/door_opening.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QPointer>
#include <QSet>

namespace merovin {

class ControllerStatusHolder;
class LocationsProvider;
class TerminalsProvider;

// The doors of one location (the empty id: the doors of no known location) with their controllers' links and
// open buttons. Reloads the live statuses at start, every 30 s and on its refresh button (a failed load keeps
// the last ones); several doors may be opened at once, each showing its own progress. Follows both holders.
class MobileTerminalsList : public ScreenBase {
    Q_OBJECT
public:
    // `services` makes the terminal service at each use; none: the session's from the context.
    MobileTerminalsList(QString locationId, LocationsProvider* locations, TerminalsProvider* terminals,
                        TerminalServiceSource services = {}, QWidget* parent = nullptr);

    // Loads the statuses now (the pull-to-refresh).
    void reloadStatus();

protected:
    void refresh() override;
    bool event(QEvent* event) override;

private:
    std::shared_ptr<TerminalService> service();
    void open(const Terminal& door, const QString& locationName);
    void markOpening(const QString& id, bool opening);
    void showOutcome(const Terminal& door, const DoorOpenOutcome& outcome);

    QString locationId_;
    QPointer<LocationsProvider> locations_;
    QPointer<TerminalsProvider> terminals_;
    TerminalServiceSource services_;
    ControllerStatusHolder* statuses_;
    QSet<QString> opening_;
    TimerHandle timer_;
    TaskScope scope_{this};
};

} // namespace merovin
