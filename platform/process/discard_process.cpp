#include "platform/process/discard_process.h"

#include <QProcess>

namespace merovin {

void discardProcess(QProcess* process)
{
    process->disconnect();
    process->setParent(nullptr);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // The end arrives through the event loop like any other; no wait blocks the caller.
    QObject::connect(process, &QProcess::stateChanged, process, [process](QProcess::ProcessState state) {
        if (state == QProcess::NotRunning) {
            process->deleteLater();
        }
    });
    process->kill();
}

} // namespace merovin
