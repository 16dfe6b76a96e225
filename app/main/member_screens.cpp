#include "app/main/member_screens.h"

#include "app/config/auth_endpoints.h"
#include "app/main/loyalty_dialog_services.h"
#include "app/main/reader_screens.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/test_phone_holder.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/card_reader_provider.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/members/member_data.h"
#include "app/providers/members/member_page_holder.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/messaging/test_phones_holder.h"
#include "app/providers/plan_expiry.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/members/compact/mobile_member_details_screen.h"
#include "app/screens/members/details/member_details_screen.h"
#include "app/screens/members/member_details_opener.h"
#include "app/screens/members/members_screen.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/members/member_search_client.h"
#include "app/widgets/messaging/test_phone_sheet.h"
#include "platform/errors/error.h"
#include "platform/http/http_client.h"

#include <stdexcept>

namespace merovin {

namespace {

// The context must not be null; the callers below test it first. Parts that the context cannot
// supply keep their default values, and the page is built all the same.
MembersScreenServices membersServicesOf(AppContext* context)
{
    MembersScreenServices services;
    // The holder named UserDataProvider is the sign-in state over the provider.
    if (auto* state = qobject_cast<UserDataSignInState*>(context->signIn())) {
        services.user = state->provider();
    }
    services.selection = context->templateSelection();
    services.templates = context->templates();
    services.plans = context->membershipPlans();
    services.reader = readerProviderOf(context);
    QPointer<AppContext> app(context);
    // Asks for the user at each call, so a sign-in or sign-out after the page was built is taken
    // into account. Without a context or user it gives no client.
    auto sessionClient = [app]() -> std::optional<AuthedHttp> {
        SignInState* user = app ? app->signIn() : nullptr;
        return user ? user->authedHttp() : std::nullopt;
    };
    // Clients that exist but are not initialised are treated like none: search, plan expiry and
    // member data stay unset, and firestore() is not called.
    if (context->clients && context->clients->isInitialized()) {
        services.clients = context->clients;
        services.planExpiry = planExpiryThrough(context->clients);
        services.search = makeMemberSearchClient(*context->clients, SearchOptions::fromEnvironment());
        services.data =
            std::make_shared<const MemberData>(&context->clients->firestore(), services.clients, sessionClient);
    }
    services.clock = context->clock;
    // Without a holder for test phones the function stays empty, so it has to be tested before it
    // is called.
    if (TestPhonesHolder* holder = testPhonesOf(context)) {
        const QPointer<TestPhonesHolder> testPhones(holder);
        Clock* clock = context->clock;
        services.verifyTestPhone = [testPhones, clock](QWidget* over, QString phone, QString title) {
            return showTestPhoneSheet(over, testPhones, std::move(phone), std::move(title), clock);
        };
    }
    services.preferences = context->preferences;
    QPointer<Router> router = context->router;
    services.navigate = [router](const QString& location) {
        if (router) {
            router->go(location);
        }
    };
    return services;
}

MemberDetailsServices memberDetailsServicesOf(AppContext* context)
{
    MemberDetailsServices services;
    services.members = membersServicesOf(context);
    const std::shared_ptr<CloudClients> clients = context->clients;
    // The lambda is no coroutine itself, it only returns the task of get(). The error for missing
    // clients is therefore thrown at the call, before there is a task to await.
    services.fetch = [clients](QUrl url) -> QCoro::Task<HttpResponse> {
        if (!clients) {
            throw Error({"members", "no-client"}, "No HTTP client");
        }
        return clients->http().get(std::move(url));
    };
    const AuthEndpoints& endpoints = AuthEndpoints::current();
    for (const QString& origin : {endpoints.backendUrl, endpoints.webAppUrl, endpoints.passApiUrl}) {
        // Endpoints that are not set are left out, so the list holds between zero and three
        // entries; with two of the three set it holds two.
        if (!origin.isEmpty()) {
            services.trustedOrigins << QUrl(origin);
        }
    }
    services.loyaltyDialog = memberLoyaltyDialog(*context);
    return services;
}

// The loads of the member `memberId`'s page, through the page's reads and account.
MemberPageHolder* memberPageHolderOf(const QString& memberId, const MemberDetailsServices& services)
{
    return new MemberPageHolder(memberId, services.members.data, services.members.user);
}

} // namespace

QWidget* membersPage(const RoutePageRequest& request)
{
    AppContext* context = request.context;
    if (context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    return new MembersScreen(membersServicesOf(context));
}

QWidget* memberDetailsPage(const RoutePageRequest& request)
{
    AppContext* context = request.context;
    const auto id = request.match.parameters.find(QStringLiteral("memberId"));
    if (context == nullptr || id == request.match.parameters.end()) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    MemberDetailsServices services = memberDetailsServicesOf(context);
    // The holder reads its data and user out of `services`, so it has to be made before the next
    // line moves them into the screen.
    MemberPageHolder* holder = memberPageHolderOf(id->second, services);
    return new MemberDetailsScreen(holder, std::move(services));
}

// Registers the builder with the opener, so it has to run before a compact page is asked for. The
// context is found from the widget the request comes from, at each opening.
void installCompactMemberPage()
{
    MemberDetailsOpener::setCompactPage([](const QWidget* from, const QString& memberId) -> QWidget* {
        AppContext* context = AppContext::of(from);
        if (context == nullptr) {
            return nullptr;
        }
        MemberDetailsServices services = memberDetailsServicesOf(context);
        // Replaces the dialog set by the shared builder with the compact sheets; this must happen
        // before the services are moved into the screen.
        services.loyaltyDialog = compactMemberLoyaltySheets(*context);
        MemberPageHolder* holder = memberPageHolderOf(memberId, services);
        return new MobileMemberDetailsScreen(holder, std::move(services));
    });
}

} // namespace merovin
