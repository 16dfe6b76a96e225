#include "app/main/member_screens.h"

#include "app/main/context/app_context.h"
#include "app/main/hooks/user_data_sign_in_state.h"
#include "app/main/reader_screens.h"
#include "app/main/router/router.h"
#include "app/providers/card_reader_provider.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/templates_provider.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/members/members_screen.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/members/member_search_client.h"

namespace merovin {

QWidget* membersPage(const RoutePageRequest& request)
{
    AppContext* context = request.context;
    if (context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    MembersScreenServices services;
    // The holder named UserDataProvider is the sign-in state over the provider.
    if (auto* state = qobject_cast<UserDataSignInState*>(context->signIn())) {
        services.user = state->provider();
    }
    services.selection = context->templateSelection();
    services.templates = context->templates();
    services.plans = context->membershipPlans();
    services.reader = readerProviderOf(context);
    if (context->clients && context->clients->isInitialized()) {
        services.db = &context->clients->firestore();
        services.search = makeMemberSearchClient(*context->clients);
    }
    services.clock = context->clock;
    services.preferences = context->preferences;
    QPointer<Router> router = context->router;
    services.navigate = [router](const QString& location) {
        if (router) {
            router->go(location);
        }
    };
    return new MembersScreen(services);
}

} // namespace merovin
