/*
 * Wraps the process-wide lock and polls it until it is won or the time is up.
 */
#include "app/services/single_instance/single_instance_mutex.h"

#include "platform/async/clock.h"

namespace merovin {

SingleInstanceMutex& SingleInstanceMutex::app()
{
    static os::SingleInstanceLock lock(kName);
    // The lambda needs no capture because lock is static; built first, it is also destroyed after
    // mutex.
    static SingleInstanceMutex mutex([] { return lock.acquire(); });
    return mutex;
}

SingleInstanceMutex::SingleInstanceMutex(Acquire acquire) : acquire_(std::move(acquire))
{
}

QCoro::Task<bool> SingleInstanceMutex::waitUntilFree(Clock& clock)
{
    const qint64 deadline = clock.monotonicMs() + kWaitLimitMs;
    while (true) {
        if (acquire() == SingleInstanceVerdict::firstInstance) {
            co_return true;
        }
        // Checked after the try, so at least one try is made.
        if (clock.monotonicMs() >= deadline) {
            co_return false;
        }
        co_await clock.sleep(kRetryMs);
    }
}

} // namespace merovin
