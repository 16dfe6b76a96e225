#pragma once

#include <QString>
#include <QStringList>

namespace merovin {

// Logs one start-up step (secrets redacted): as it is to the start-up log, and under lcStartup to the debug
// output and, behind its tag, to the main log.
void logStartupStep(const QString& message);

// Opens both logs with the version line and the build time as their preamble.
void initLogs();

// The preamble both logs begin with.
QStringList logPreamble();

} // namespace merovin
