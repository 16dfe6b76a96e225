/*
 * Holds at most one system power request for the whole process and keeps its handle in a variable
 * shared by all calls. A handle is stored only once the request is both created and set, so a
 * stored handle means that sleep is blocked. Nothing here suspends, so each call finishes its work
 * before it returns to the caller.
 */
#include "app/services/power/power_management_service.h"

#include "app/log/log_categories.h"
#include "app/utils/exception_text.h"

#include <QDebug>

namespace merovin {

namespace {

// Bound on first use. Returning the pointer by reference lets the test setter replace it, and a
// null replacement makes the next call create the default again.
std::unique_ptr<os::PowerRequestApi>& api()
{
    static std::unique_ptr<os::PowerRequestApi> bound;
    if (!bound) {
        bound = os::PowerRequestApi::createDefault();
    }
    return bound;
}

std::optional<os::PowerRequestApi::Handle> requestHandle;

void log(const QString& message)
{
    qCInfo(lcPower).noquote() << message;
}

} // namespace

void PowerManagementService::setApiForTesting(std::unique_ptr<os::PowerRequestApi> replacement)
{
    // A handle belongs to the API that created it, so it is forgotten before that API is replaced.
    requestHandle.reset();
    api() = std::move(replacement);
}

bool PowerManagementService::holdsRequest()
{
    return requestHandle.has_value();
}

QCoro::Task<bool> PowerManagementService::preventSleep()
{
    // Repeated calls share the one request, so a single allowSleep ends it however often this was
    // called.
    if (requestHandle) {
        co_return true;
    }
    try {
        os::PowerRequestApi& power = *api();
        const os::PowerRequestApi::Handle handle = power.create(kReason);
        if (handle == 0 || handle == -1) {
            log(QStringLiteral("PowerCreateRequest failed"));
            co_return false;
        }
        if (!power.set(handle)) {
            log(QStringLiteral("PowerSetRequest failed"));
            // The handle was not stored yet, so nothing later could close it.
            power.close(handle);
            co_return false;
        }
        requestHandle = handle;
        log(QStringLiteral("System sleep blocked while Merovin runs"));
        co_return true;
    } catch (...) {
        // Synchronous: the request is not held.
        log(QStringLiteral("Error setting power request: ") + exceptionText(std::current_exception()));
        co_return false;
    }
}

QCoro::Task<bool> PowerManagementService::allowSleep()
{
    if (!requestHandle) {
        co_return true;
    }
    try {
        os::PowerRequestApi& power = *api();
        const os::PowerRequestApi::Handle handle = *requestHandle;
        // Forgotten before the calls that may throw, so holdsRequest is false afterwards on every
        // path.
        requestHandle.reset();
        const bool cleared = power.clear(handle);
        power.close(handle);
        // Still a success: the handle is closed either way, and the failed clear is only logged.
        if (!cleared) {
            log(QStringLiteral("PowerClearRequest failed; closed the request"));
        }
        log(QStringLiteral("System sleep allowed again"));
        co_return true;
    } catch (...) {
        // Synchronous: the request is dropped.
        log(QStringLiteral("Error clearing power request: ") + exceptionText(std::current_exception()));
        co_return false;
    }
}

} // namespace merovin
