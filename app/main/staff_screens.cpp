#include "app/main/staff_screens.h"

#include "app/main/context/app_context.h"
#include "app/main/hooks/sign_in_state.h"
#include "app/main/router/router.h"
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
    if (context->clients && context->clients->isInitialized()) {
        services.db = &context->clients->firestore();
    }
    services.account = context->signIn() ? context->signIn()->accountSource() : nullptr;
    services.clock = context->clock;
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
    EmployeeDetailsScreenServices services;
    if (context->clients && context->clients->isInitialized()) {
        services.db = &context->clients->firestore();
    }
    services.preferences = context->preferences;
    services.clock = context->clock;
    const auto id = request.match.parameters.find(QStringLiteral("employeeId"));
    services.employeeId = id != request.match.parameters.end() ? id->second : QString();
    return new EmployeeDetailsScreen(std::move(services));
}

} // namespace merovin
