#include "app/main/location_screens.h"

#include "app/main/terminal_screens.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/locations_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/screens/locations/locations_screen.h"
#include "app/screens/locations/locations_tab.h"
#include "app/services/auth/authed_http.h"
#include "app/services/auth/session_account.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/companies/company_service.h"
#include "platform/json/json.h"

#include <QPointer>

namespace merovin {

namespace {

// The clients are taken by value so that the coroutine frame shares ownership while the company
// request is pending. Before initialization the result is an empty list, not an error.
QCoro::Task<std::vector<Company>> accountCompanies(std::shared_ptr<CloudClients> clients)
{
    if (!clients->isInitialized()) {
        co_return std::vector<Company>{};
    }
    std::vector<Company> companies =
        co_await CompanyService::getCompanies(&clients->firestore(), signedInUserId(clients.get()));
    co_return companies;
}

} // namespace

CameraSessionSource cameraSessionsOf(const RoutePageRequest& request)
{
    QPointer<AppContext> context = request.context;
    return [context] {
        if (!context) {
            // With the context gone the session is made from three nulls, so the caller still gets
            // a CameraSession back.
            return CameraSession::of(nullptr, nullptr, nullptr);
        }
        SignInState* signIn = context->signIn();
        // Asked anew on each call, so a session made after a change of user carries that user's
        // client. It becomes a null pointer below when there is no sign-in state or no client.
        const std::optional<AuthedHttp> api = signIn != nullptr ? signIn->authedHttp() : std::nullopt;
        return CameraSession::of(context->clients, api ? &*api : nullptr, context->clock);
    };
}

QWidget* locationsPage(const RoutePageRequest& request)
{
    auto* locations = request.context != nullptr
                          ? request.context->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"))
                          : nullptr;
    if (locations == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    LocationsScreenServices services;
    // May be null: this page needs only the locations holder, unlike desktopLocationsPage, which
    // needs both.
    services.terminals = request.context->holderAs<TerminalsProvider>(QStringLiteral("TerminalsProvider"));
    QPointer<AppContext> context = request.context;
    // True only if the user document holds businessInfo, then address, then a country that equals
    // "Croatia" exactly. A country of "croatia" or "HR", or a missing level on the way, gives
    // false.
    services.fiscalFields = [context] {
        SignInState* user = context ? context->signIn() : nullptr;
        const std::optional<Json> document = user ? user->userDocument() : std::nullopt;
        if (!document || !document->is_object()) {
            return false;
        }
        const Json* business = jsonObject(*document, "businessInfo");
        const Json* address = business ? jsonObject(*business, "address") : nullptr;
        return address && jsonString(*address, "country", "") == "Croatia";
    };
    services.openTerminals = [context] {
        // Both the context and its router can be absent when the button is used; the request is
        // then ignored.
        if (context && context->router) {
            context->router->go(QStringLiteral("/terminals"));
        }
    };
    // Without clients, loadCompanies stays unset rather than returning an empty list.
    if (const std::shared_ptr<CloudClients> clients = request.context->clients) {
        services.loadCompanies = [clients] { return accountCompanies(clients); };
    }
    services.permitted = [context](const QString& permission) {
        SignInState* user = context ? context->signIn() : nullptr;
        // No context or no sign-in state means no permission, so the answer fails closed.
        return user != nullptr && user->hasMembershipPermission(permission);
    };
    return new LocationsScreen(locations, services);
}

QWidget* desktopLocationsPage(const RoutePageRequest& request)
{
    auto* locations = request.context != nullptr
                          ? request.context->holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"))
                          : nullptr;
    auto* terminals = request.context != nullptr
                          ? request.context->holderAs<TerminalsProvider>(QStringLiteral("TerminalsProvider"))
                          : nullptr;
    if (locations == nullptr || terminals == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new DesktopLocationsScreen(locations, terminals, terminalServicesOf(request), cameraSessionsOf(request));
}

} // namespace merovin
