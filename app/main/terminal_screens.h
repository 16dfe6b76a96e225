#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The terminal manager of the account.
QWidget* terminalManagerPage(const RoutePageRequest& request);
// One terminal, handed over in the navigation's `terminal` extra (with `locationName`).
QWidget* terminalDetailPage(const RoutePageRequest& request);

} // namespace merovin
