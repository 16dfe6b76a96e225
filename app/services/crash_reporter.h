#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace merovin {

class CrashLogThrottle;

// Writes one crash report behind lcCrash's tag to the start-up log and the main log, throttled per message;
// secrets in the texts are redacted. Never fails.
void logCrash(const QString& kind, const QString& errorText, const QString& stackTrace = {},
              const std::optional<QString>& context = std::nullopt,
              const std::optional<QString>& library = std::nullopt);

// Reports an error that nothing else caught (kind "Unhandled"); the process goes on.
void reportUnhandledError(std::exception_ptr error);

// Installs the handlers once: through the message handler's crash hook (log_message_handler.h) the
// toolkit's critical and fatal messages become "FrameworkError" reports and the error of a detached task
// (lcDetachedTask) an "Unhandled" one, as does an exception that would end the process; a signal that ends
// the process leaves one line in the main log (crash_signal_line.h).
void installCrashHandlers();

// The process's throttle; tests start it over.
CrashLogThrottle& crashThrottle();
void resetCrashThrottleForTesting();

} // namespace merovin
