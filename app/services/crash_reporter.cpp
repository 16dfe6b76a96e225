/*
 * Brings uncaught errors from several sources into one crash report format. Qt messages arrive
 * through onMessage, exceptions that end the process through terminateHandler, and others through
 * reportUnhandledError; all of them end in logCrash. There the text is redacted, a shared throttle
 * decides how much of it to log, and the line goes to the startup log and the main log.
 * installCrashHandlers has to run before the hooks take effect.
 */
#include "app/services/crash_reporter.h"
#include "app/utils/exception_text.h"

#include "app/log/log_categories.h"
#include "app/log/log_format.h"
#include "app/services/crash_log_throttle.h"
#include "app/services/crash_signal_line.h"
#include "app/services/log_message_handler.h"
#include "app/services/log_redaction.h"
#include "app/services/merovin_logger.h"
#include "app/services/startup_log.h"
#include "platform/async/task_scope.h"

#include <QLoggingCategory>
#include <exception>
#include <memory>

namespace merovin {

namespace {

// Holding a pointer lets the tests empty the slot; the next call of crashThrottle then creates a
// throttle with fresh counts.
std::unique_ptr<CrashLogThrottle>& throttleSlot()
{
    static std::unique_ptr<CrashLogThrottle> throttle;
    return throttle;
}

std::terminate_handler previousTerminate = nullptr;
// Set while this thread is writing a report, so a critical message raised by the reporting itself
// does not start another report. Being per thread, it does not hold back reports from other
// threads.
thread_local bool insideHandler = false;

bool isDetachedTaskFailure(QtMsgType type, const QMessageLogContext& context)
{
    return type == QtWarningMsg && context.category != nullptr &&
           qstrcmp(context.category, lcDetachedTask().categoryName()) == 0;
}

// Handles detached task warnings and critical or fatal messages; everything else passes without a
// report.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isDetachedTaskFailure(type, context) && !insideHandler) {
        // Nothing awaited the task: its error counts as one that nothing else caught.
        insideHandler = true;
        logCrash(QStringLiteral("Unhandled"), message);
        insideHandler = false;
    } else if ((type == QtCriticalMsg || type == QtFatalMsg) && !insideHandler) {
        insideHandler = true;
        std::optional<QString> where;
        // Qt leaves the file empty when a build does not record message context, so the report
        // then carries no location.
        if (context.file != nullptr) {
            where = QStringLiteral("%1:%2").arg(QString::fromUtf8(context.file)).arg(context.line);
            if (context.function != nullptr) {
                *where += QLatin1Char(' ') + QString::fromUtf8(context.function);
            }
        }
        // "default" is Qt's name for messages logged without a category, so it is not reported as
        // a library.
        const std::optional<QString> library = context.category != nullptr && qstrcmp(context.category, "default") != 0
                                                   ? std::optional<QString>(QString::fromUtf8(context.category))
                                                   : std::nullopt;
        logCrash(QStringLiteral("FrameworkError"), message, {}, where, library);
        insideHandler = false;
    }
}

[[noreturn]] void terminateHandler()
{
    // Terminate can also be called with no exception in flight; then there is nothing to report
    // here and only the previous handler runs.
    if (auto error = std::current_exception()) {
        reportUnhandledError(error);
        // The process is about to end, so the report is flushed before control passes on.
        MerovinLogger::flush();
    }
    if (previousTerminate != nullptr) {
        previousTerminate();
    }
    // Reached when there was no previous handler or it returned; a terminate handler must not
    // return.
    std::abort();
}

} // namespace

CrashLogThrottle& crashThrottle()
{
    auto& slot = throttleSlot();
    if (!slot) {
        slot = std::make_unique<CrashLogThrottle>();
    }
    return *slot;
}

void resetCrashThrottleForTesting()
{
    throttleSlot().reset();
}

void logCrash(const QString& kind, const QString& errorText, const QString& stackTrace,
              const std::optional<QString>& context, const std::optional<QString>& library)
{
    try {
        // Redaction comes first, so the throttle key and both report forms are built from the
        // redacted text.
        const QString error = redactSecrets(errorText);
        const QString first = error.section(QLatin1Char('\n'), 0, 0);
        // Only the kind and the first line identify an error, so reports that differ in later
        // lines share one count. With three full reports, the fourth to ninth are skipped and the
        // tenth logs only "seen 10 times".
        const CrashLogDecision decision = crashThrottle().record(kind + QStringLiteral(": ") + first);
        QString report;
        switch (decision.level) {
        case CrashLogLevel::full:
            report =
                log_format::formatCrashReport(kind, error, redactSecrets(stackTrace), library,
                                              context ? std::optional<QString>(redactSecrets(*context)) : std::nullopt);
            break;
        case CrashLogLevel::countOnly:
            report = kind + QStringLiteral(": ") + first +
                     QStringLiteral(" (seen %1 times; the stack is logged for the first %2)")
                         .arg(decision.count)
                         .arg(crashThrottle().fullReports());
            break;
        case CrashLogLevel::skip:
            return;
        }
        // Written straight to both logs: reports are made inside the message handler, where Qt hands
        // further messages to no handler.
        const QString line = mainLogMessage(lcCrash(), report);
        StartupLog::writeOrAppend(line);
        MerovinLogger::log(line);
    } catch (...) {
        // Synchronous: a crash handler never fails.
    }
}

void reportUnhandledError(std::exception_ptr error)
{
    if (!error) {
        return;
    }
    const QString text = exceptionText(error, QStringLiteral("unknown exception"));
    logCrash(QStringLiteral("Unhandled"), text);
    // This line does not pass through logCrash, so the text is redacted here again. It is also
    // written for occurrences that the throttle skipped.
    qCDebug(lcCrash).noquote() << "Unhandled async error: " + redactSecrets(text);
}

void installCrashHandlers()
{
    static bool installed = false;
    // Runs once only. On a second pass set_terminate would return terminateHandler itself, and as
    // previousTerminate it would then call itself without end.
    if (installed) {
        return;
    }
    installed = true;
    setCrashMessageHook(onMessage);
    installLogMessageHandler();
    previousTerminate = std::set_terminate(terminateHandler);
    CrashSignalLine::install();
}

} // namespace merovin
