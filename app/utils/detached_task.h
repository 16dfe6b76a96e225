#pragma once

#include <QCoroTask>
#include <QString>

namespace merovin {

// Runs `task` to its end without a waiter; a failure is written to the debug output with `what`.
void runDetached(QCoro::Task<> task, QString what);

} // namespace merovin
