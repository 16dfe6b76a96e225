#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The desk's loyalty history page (/history).
QWidget* desktopLoyaltyHistoryPage(const RoutePageRequest& request);

} // namespace merovin
