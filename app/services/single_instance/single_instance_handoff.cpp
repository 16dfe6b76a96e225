/*
 * Runs the steps of a second start: check for a registered instance, ask it to take the focus, and
 * fall back to waiting for the mutex. An empty reason after the first two steps means success and
 * ends this process. A filled one is logged, and the mutex then decides between leaving and going
 * on as the first instance.
 */
#include "app/services/single_instance/single_instance_handoff.h"

#include "app/services/single_instance/single_instance_facility.h"
#include "app/services/single_instance/single_instance_mutex.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/async/with_timeout.h"

#include <QString>

namespace merovin {

namespace {

// Applies to the check and to the focus request separately, so together they may take up to 10 s.
constexpr qint64 kAnswerLimitMs = 5000;

} // namespace

QCoro::Task<HandOffOutcome> handOffToRunningInstance(SingleInstanceFacility& facility, SingleInstanceMutex& mutex,
                                                     Clock& clock, std::function<void(const QString&)> append,
                                                     qint64 pid)
{
    append(QStringLiteral("Single-instance mutex verdict: secondInstance (pid %1) — activating the running instance")
               .arg(pid));
    std::optional<QString> reason;
    try {
        bool first = true;
        try {
            first = co_await withTimeout(facility.isFirstInstance(), kAnswerLimitMs, clock);
        } catch (const TimeoutError&) {
            // A check that times out is treated like a free registration: the focus request is
            // skipped and the mutex decides.
            first = true;
        }
        if (first) {
            reason = QStringLiteral("no running instance holds the pid file");
        } else {
            try {
                reason = co_await withTimeout(facility.focusRunningInstance(), kAnswerLimitMs, clock);
            } catch (const TimeoutError&) {
                reason = QStringLiteral("focus timed out");
            }
        }
    } catch (...) {
        // A cancelled hand-off must stop here; turned into a reason, it would go on to the mutex
        // wait.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        reason = exceptionText(std::current_exception());
    }
    if (!reason) {
        append(QStringLiteral("Running instance activated — exiting"));
        co_return HandOffOutcome::exitProcess;
    }
    append(QStringLiteral("Running instance did not answer (") + *reason +
           QStringLiteral(") — waiting up to 10 s for it to exit"));
    const bool freed = co_await mutex.waitUntilFree(clock);
    if (freed) {
        append(QStringLiteral("Previous instance has exited — starting as firstInstance"));
        co_return HandOffOutcome::firstInstance;
    }
    append(QStringLiteral("Previous instance is still running — exiting"));
    co_return HandOffOutcome::exitProcess;
}

} // namespace merovin
