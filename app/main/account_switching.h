#pragma once

#include "app/widgets/account/account_switch.h"

namespace merovin {

class AppContext;

// What an account switch from a page touches, taken from the run's context: the user data holder, the
// template selection and the router; empty without a context.
AccountSwitchContext accountSwitchingOf(AppContext* context);

} // namespace merovin
