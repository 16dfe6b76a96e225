/*
 * Builds the desktop team members page for a route, giving it a team client only when an owner
 * with a non-empty API key is signed in.
 */
#include "app/main/team_screens.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/providers/team_provider.h"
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
    UserDataProvider* user = userDataProviderOf(context);
    const std::optional<QString> key = user ? user->apiKey() : std::nullopt;
    // The owner signed in: the back end does not take the account's key alone for the team.
    if (user && !user->isEmployee() && key && !key->isEmpty() && context->clients) {
        // In the other cases `services.team` stays unset and the page is still built. The state is
        // read once here, so a later sign-in does not add a client to an existing page.
        services.team = std::make_unique<FinalHolder<TeamProvider>>(context->clients->userApi(user->userId()));
    }
    return new DesktopTeamMembersScreen(std::move(services));
}

} // namespace merovin
