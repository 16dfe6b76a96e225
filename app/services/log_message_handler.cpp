#include "app/services/log_message_handler.h"

#include "app/log/log_categories.h"
#include "app/log/log_format.h"
#include "app/services/log_redaction.h"
#include "app/services/merovin_logger.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace merovin {

namespace {

QtMessageHandler previousHandler = nullptr;
std::atomic<CrashMessageHook> crashHook{nullptr};
thread_local bool handling = false;

void routeToMainLog(const char* categoryName, const QString& message)
{
    const QString line = mainLogMessage(categoryName, message);
    if (line.isEmpty()) {
        return;
    }
    auto* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        MerovinLogger::log(line);
        return;
    }
    // The logger lives on the UI thread: the line keeps the time it was logged at.
    const QString stamped = QLatin1Char('[') + log_format::timestampNow() + QStringLiteral("] ") + line;
    QMetaObject::invokeMethod(
        app, [stamped] { MerovinLogger::enqueue(stamped); }, Qt::QueuedConnection);
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString bounded = boundedLogText(message);
    if (!handling) {
        handling = true;
        if (type != QtDebugMsg) {
            routeToMainLog(context.category, bounded);
        }
        if (const CrashMessageHook hook = crashHook.load()) {
            hook(type, context, bounded);
        }
        handling = false;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, bounded);
    }
}

} // namespace

void setCrashMessageHook(CrashMessageHook hook)
{
    crashHook.store(hook);
}

void installLogMessageHandler()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    previousHandler = qInstallMessageHandler(handleMessage);
}

} // namespace merovin
