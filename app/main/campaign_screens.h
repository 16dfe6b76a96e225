#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The campaigns page, over the context's template selection, signed-in user and document store.
QWidget* campaignsPage(const RoutePageRequest& request);

} // namespace merovin
