#pragma once

#include "app/main/route_pages.h"

namespace merovin {

// The page of the account's companies.
QWidget* companiesPage(const RoutePageRequest& request);
// The page of one company (the route's companyId).
QWidget* companyDetailPage(const RoutePageRequest& request);

} // namespace merovin
