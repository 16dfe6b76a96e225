#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The page of the account's invoices.
QWidget* invoicesPage(const RoutePageRequest& request);

} // namespace merovin
