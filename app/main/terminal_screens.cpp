#include "app/main/terminal_screens.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/providers/locations_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/screens/terminals/terminal_detail_screen.h"
#include "app/screens/terminals/terminal_manager_screen.h"
#include "app/services/terminals/terminal_service.h"

namespace merovin {

TerminalServiceSource terminalServicesOf(const RoutePageRequest& request)
{
    // The callback holds its own share of the clients and so keeps them alive; without a context
    // it passes null to forSession.
    std::shared_ptr<CloudClients> clients = request.context != nullptr ? request.context->clients : nullptr;
    return [clients] { return TerminalService::forSession(clients); };
}

namespace {

std::function<bool(const QString&)> permittedOf(const RoutePageRequest& request)
{
    // The guarded pointer becomes null once the context is destroyed, so a late question is
    // answered with false. The sign-in state is fetched at each call, so the answer follows the
    // current user.
    QPointer<AppContext> context = request.context;
    return [context](const QString& permission) {
        SignInState* user = context ? context->signIn() : nullptr;
        return user != nullptr && user->hasMembershipPermission(permission);
    };
}

} // namespace

QWidget* terminalManagerPage(const RoutePageRequest& request)
{
    auto* locations = request.context != nullptr
                          ? request.context->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"))
                          : nullptr;
    auto* terminals = request.context != nullptr
                          ? request.context->holderAs<TerminalsProvider>(QStringLiteral("TerminalsProvider"))
                          : nullptr;
    if (terminals == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new TerminalManagerScreen(locations, terminals, terminalServicesOf(request), permittedOf(request));
}

QWidget* terminalDetailPage(const RoutePageRequest& request)
{
    const QVariant value = request.extra ? request.extra->value(QStringLiteral("terminal")) : QVariant();
    if (!value.canConvert<Terminal>()) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    // The extra is known to be set here: without it the value above is an invalid QVariant, which
    // converts to no Terminal.
    const QString locationName = request.extra->value(QStringLiteral("locationName")).toString();
    return new TerminalDetailScreen(value.value<Terminal>(), locationName, terminalServicesOf(request),
                                    permittedOf(request));
}

} // namespace merovin
