#pragma once

#include "app/main/route_pages.h"
#include "app/widgets/doors/door_opening.h"

namespace merovin {

// Makes the signed-in session's terminal service when asked (its token is read at each request).
TerminalServiceSource terminalServicesOf(const RoutePageRequest& request);

// The terminal manager of the account.
QWidget* terminalManagerPage(const RoutePageRequest& request);
// One terminal, handed over in the navigation's `terminal` extra (with `locationName`).
QWidget* terminalDetailPage(const RoutePageRequest& request);

} // namespace merovin
