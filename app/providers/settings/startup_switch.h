#pragma once

#include "app/models/startup_state.h"

#include <QCoroTask>

namespace merovin {

// The program's start with the system session, as the settings page reads and switches it.
class StartupSwitch {
public:
    virtual ~StartupSwitch() = default;

    virtual QCoro::Task<StartupState> state();
    // What the system answered to the request; state() tells what it is afterwards.
    virtual QCoro::Task<StartupState> requestEnable();
    virtual QCoro::Task<StartupState> disable();
};

} // namespace merovin
