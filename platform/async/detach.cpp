/*
 * Turns the exception that ended a detached task into one warning line, with a fixed text when it
 * is no std::exception.
 */
#include "platform/async/detach.h"

Q_LOGGING_CATEGORY(lcDetachedTask, "merovin.async")

namespace merovin::detail {

void logDetachedFailure(const QString& owner, std::exception_ptr error)
{
    QString text;
    try {
        // Rethrowing gives the catch clauses its type; error must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("unknown exception");
    }
    qCWarning(lcDetachedTask).noquote() << owner + QStringLiteral(": a detached task failed: ") + text;
}

} // namespace merovin::detail
