#pragma once

#include "app/main/route_pages.h"

class QWidget;

namespace merovin {

// The staff pages of the screen table, built from the request's context (stand-ins without one).
QWidget* employeesPage(const RoutePageRequest& request);
QWidget* employeeDetailsPage(const RoutePageRequest& request);

} // namespace merovin
