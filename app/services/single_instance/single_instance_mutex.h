#pragma once

#include "app/services/single_instance/single_instance_lock.h"

#include <QCoroTask>
#include <functional>
#include <memory>

namespace merovin {

class Clock;

using SingleInstanceVerdict = os::SingleInstanceVerdict;

// The lock that keeps one instance per user log-on, with a wait for it to come free.
class SingleInstanceMutex {
public:
    static constexpr const char* kName = "Local\\Merovin.Desktop.SingleInstance";
    static constexpr qint64 kWaitLimitMs = 10'000;
    static constexpr qint64 kRetryMs = 250;

    using Acquire = std::function<SingleInstanceVerdict()>;

    // The shared instance the application uses.
    static SingleInstanceMutex& app();

    explicit SingleInstanceMutex(Acquire acquire);

    SingleInstanceVerdict acquire() { return acquire_(); }
    // True once acquire answers firstInstance; false after 10 s of tries 250 ms apart.
    QCoro::Task<bool> waitUntilFree(Clock& clock);

private:
    Acquire acquire_;
};

} // namespace merovin
