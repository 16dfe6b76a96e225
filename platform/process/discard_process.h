#pragma once

class QProcess;

namespace merovin {

// Lets go of `process` without waiting for it: its signals are cut, a child that still runs is killed, and
// the object deletes itself once the child has ended (at once when none runs). Takes ownership.
void discardProcess(QProcess* process);

} // namespace merovin
