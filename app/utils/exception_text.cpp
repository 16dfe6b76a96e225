/*
 * Rethrows a caught error to read its message, giving the fallback for a null pointer, which must
 * not reach rethrow_exception, and for types without a clause here.
 */
#include "app/utils/exception_text.h"

#include "platform/async/scope_link.h"

namespace merovin {

QString exceptionText(std::exception_ptr error, const QString& fallback)
{
    if (!error) {
        return fallback;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (const TaskCancelled& cancelled) {
        return QString::fromUtf8(cancelled.what());
    } catch (...) {
        // Synchronous: classifies a caught error.
        return fallback;
    }
}

} // namespace merovin
