#include "app/services/log_message_handler.h"

#include "app/services/log_categories.h"
#include "app/services/log_format.h"
#include "app/services/merovin_logger.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace merovin {

namespace {

QtMessageHandler previousHandler = nullptr;
thread_local bool routing = false;

void routeToMainLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!routing) {
        routing = true;
        const QString line = mainLogMessage(context.category, message);
        if (!line.isEmpty()) {
            auto* app = QCoreApplication::instance();
            if (app == nullptr || QThread::currentThread() == app->thread()) {
                MerovinLogger::log(line);
            } else {
                // The logger lives on the UI thread: the line keeps the time it was logged at.
                const QString stamped = QLatin1Char('[') + log_format::timestampNow() + QStringLiteral("] ") + line;
                QMetaObject::invokeMethod(
                    app, [stamped] { MerovinLogger::enqueue(stamped); }, Qt::QueuedConnection);
            }
        }
        routing = false;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
    }
}

} // namespace

QString mainLogMessage(const char* categoryName, const QString& message)
{
    const auto tag = mainLogTag(categoryName);
    if (!tag) {
        return {};
    }
    return QLatin1Char('[') + *tag + QStringLiteral("] ") + message;
}

void installMainLogRouting()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    previousHandler = qInstallMessageHandler(routeToMainLog);
}

} // namespace merovin
