#pragma once

#include "platform/os/power_request.h"

#include <QCoroTask>
#include <memory>
#include <optional>

namespace merovin {

// Keeps the system awake while the application runs: one power request of the system-required kind, held
// from preventSleep to allowSleep (the system drops it with the process). Reports through the application
// log only; never throws. UI thread.
class PowerManagementService {
public:
    static inline const char* const kReason = "Merovin NFC card reader requires continuous operation";

    // True when a request is in force afterwards.
    static QCoro::Task<bool> preventSleep();
    // True when no request is held afterwards; false when clearing threw.
    static QCoro::Task<bool> allowSleep();
    static bool holdsRequest();

    // Tests: the API the service binds (not owned by the caller afterwards); none goes back to the system's.
    static void setApiForTesting(std::unique_ptr<os::PowerRequestApi> api);
};

} // namespace merovin
