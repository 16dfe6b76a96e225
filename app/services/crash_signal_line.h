#pragma once

#include <QString>

namespace merovin {

// The last line of a process that a signal ends (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL):
// "[<local time>] [Crash] Signal: SIGSEGV (11), the process ends", appended to the main log with
// async-signal-safe calls only (a descriptor opened beforehand, write(2); no allocation, no locks, no
// Qt), once per process; the signal then takes the course it had before. Never fails.
class CrashSignalLine {
public:
    // Installs the handlers once, on a stack of their own (a stack overflow is reported too).
    static void install();
    // The file the line goes to, opened now for appending and kept open; empty: no line.
    static void setLogFile(const QString& path);
};

} // namespace merovin
