#include "app/main/team_screens.h"

#include "app/main/context/app_context.h"
#include "app/main/hooks/user_data_sign_in_state.h"
#include "app/providers/user_data_provider.h"
#include "app/screens/team/team_members_screen.h"
#include "app/services/cloud/cloud_clients.h"

namespace merovin {

QWidget* desktopTeamMembersPage(const RoutePageRequest& request)
{
    AppContext* context = request.context;
    if (context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    TeamMembersScreenServices services;
    // The "UserDataProvider" holder is the sign-in state over the provider.
    UserDataProvider* user = nullptr;
    if (auto* signIn = qobject_cast<UserDataSignInState*>(context->signIn())) {
        user = signIn->provider();
    } else {
        user = context->holderAs<UserDataProvider>(QStringLiteral("UserDataProvider"));
    }
    const std::optional<QString> key = user ? user->apiKey() : std::nullopt;
    if (user && !user->isEmployee() && key && !key->isEmpty() && context->clients) {
        services.ownerApi = context->clients->ownerApi(*key);
    }
    return new DesktopTeamMembersScreen(std::move(services));
}

} // namespace merovin
