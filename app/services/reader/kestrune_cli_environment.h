#pragma once

#include "app/services/reader/bridge_log.h"
#include "platform/async/clock.h"
#include "platform/process/child_process.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

// What the bridge works with; every field has a default for the application.
struct KestruneCliEnvironment {
    std::function<std::unique_ptr<ChildProcess>()> makeProcess; // default: QtChildProcess
    Clock* clock = nullptr;                                     // default: the process-wide clock
    QString applicationFolder;                                  // default: the executable's folder
    QString currentFolder;                                      // default: the current folder
    std::optional<bool> developmentPaths;                       // default: debug builds only
    qint64 parentPid = 0;                                       // default: this process
    BridgeLog::Options log;
    QString keyEncryptionKey; // default: the build's setting (32 upper-case hex digits)
    QString wrappingIv;
};

} // namespace merovin
