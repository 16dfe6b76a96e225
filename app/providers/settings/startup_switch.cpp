/*
 * Passes each startup request to a static call of StartupService and keeps no state, so a subclass
 * can replace any answer.
 */
#include "app/providers/settings/startup_switch.h"

#include "app/services/launch_at_login/startup_service.h"

namespace merovin {

QCoro::Task<StartupState> StartupSwitch::state()
{
    return StartupService::state();
}

QCoro::Task<StartupState> StartupSwitch::requestEnable()
{
    return StartupService::requestEnable();
}

QCoro::Task<StartupState> StartupSwitch::disable()
{
    return StartupService::disable();
}

} // namespace merovin
