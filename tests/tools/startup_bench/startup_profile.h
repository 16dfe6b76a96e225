#pragma once

#include "tests/support/sandbox_process.h"

#include <QCoroTask>
#include <QProcessEnvironment>
#include <QString>

namespace merovin::bench {

// The environment of a start of the program whose data, runtime, settings and cache folders are all below
// `root`, talking to `sandbox`, with its first-paint lines on; no session bus, so that secrets stay in the
// program's own credential file.
QProcessEnvironment profileEnvironment(const QString& root, const test::SandboxProcess& sandbox);

// Signs the demo owner in as the program would and keeps the session and a default template in the
// program's files below `root`: the next start there restores the session and opens the members list.
QCoro::Task<> storeOwnerSession(QString root, const test::SandboxProcess& sandbox);

} // namespace merovin::bench
