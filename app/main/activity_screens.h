#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The page of the entry log.
QWidget* entryLogsPage(const RoutePageRequest& request);

} // namespace merovin
