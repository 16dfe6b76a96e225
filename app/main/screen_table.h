#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The program's page builder of a routed screen; empty for a screen not built yet, whose route shows the
// kit's empty state naming it. Every screen has its case here: one left out fails the build. A new screen
// takes its ScreenId and name and its row in the route table, and its case here building its page from
// the request's context.
RouteScreenFactory screenFactory(ScreenId screen);

} // namespace merovin
