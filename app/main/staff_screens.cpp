#include "app/main/staff_screens.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/router/router.h"
#include "app/providers/employee_profile_holder.h"
#include "app/providers/employee_sessions_holder.h"
#include "app/providers/employees_provider.h"
#include "app/screens/staff/employee_details_screen.h"
#include "app/screens/staff/employees_screen.h"
#include "app/services/cloud/cloud_clients.h"

#include <QPointer>

namespace merovin {

QWidget* employeesPage(const RoutePageRequest& request)
{
    AppContext* context = request.context;
    if (context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    EmployeesScreenServices services;
    services.employees = context->holderAs<EmployeesProvider>(QStringLiteral("EmployeesProvider"));
    services.clock = context->clock;
    // The page can call this after the context is gone, so both the context and its router are
    // checked at the time of the call.
    services.navigate = [guard = QPointer<AppContext>(context)](QString location) {
        if (guard && guard->router != nullptr) {
            guard->router->go(location);
        }
    };
    return new EmployeesScreen(std::move(services));
}

QWidget* employeeDetailsPage(const RoutePageRequest& request)
{
    AppContext* context = request.context;
    if (context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    // Stays null until the clients are initialized; both holders below are then built without a
    // store.
    firestore::Firestore* db = nullptr;
    if (context->clients && context->clients->isInitialized()) {
        db = &context->clients->firestore();
    }
    const auto id = request.match.parameters.find(QStringLiteral("employeeId"));
    // A route without the parameter gives an empty id, not an error.
    const QString employeeId = id != request.match.parameters.end() ? id->second : QString();
    EmployeeDetailsScreenServices services;
    // Owned by the page's services and bound to one employee, so another employee needs a new
    // page.
    services.profile = std::make_unique<FinalHolder<EmployeeProfileHolder>>(db, employeeId);
    services.sessions =
        std::make_unique<FinalHolder<EmployeeSessionsHolder>>(db, context->preferences, context->clock, employeeId);
    services.clock = context->clock;
    return new EmployeeDetailsScreen(std::move(services));
}

} // namespace merovin
