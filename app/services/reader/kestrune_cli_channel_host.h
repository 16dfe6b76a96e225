#pragma once

#include "platform/async/completion.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace merovin {

class ChildProcess;

// What the command channel asks of whoever runs the tool process: the process to write to, whether it is up,
// and restarts when the channel finds the tool stuck or out of step.
class KestruneCliChannelHost {
public:
    virtual ~KestruneCliChannelHost() = default;

    // The running tool process (null when none) and its id (0 when none).
    virtual ChildProcess* process() const = 0;
    virtual qint64 currentPid() const = 0;
    // Up and taking commands; the bare flag, for the log.
    virtual bool isInitialized() const = 0;
    virtual bool initializedFlag() const = 0;
    // The start in progress, when one is.
    virtual std::optional<Completion<bool>> startInFlight() const = 0;
    virtual bool isRestarting() const = 0;
    virtual bool isTearingDown() const = 0;
    // The tool's write failed and the process is gone: it no longer counts as up.
    virtual void markNotRunning() = 0;
    // Whether an in-line restart for `reason` may run now (else it waits for the scan veto to lift).
    virtual bool inlineRestartAllowed(const QString& reason) = 0;
    // Restarts the tool on a later turn, for `reason`.
    virtual void restartSoon(QString reason) = 0;
    // The same, unless the tool started again meanwhile, went down, restarts already, or the gate defers it.
    virtual void restartSoonUnlessChanged(QString reason) = 0;
};

} // namespace merovin
