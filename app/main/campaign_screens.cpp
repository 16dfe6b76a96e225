/*
 * Builds the campaigns page from the context's selection, templates and signed-in user, with a
 * campaigns holder that asks the session for its API client when one is needed. Audience counts
 * take a separate path, through the document store of the cloud clients, and are offered only when
 * those clients are initialised.
 */
#include "app/main/campaign_screens.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/providers/campaigns_holder.h"
#include "app/screens/campaigns/campaigns_screen.h"
#include "app/services/campaigns/audience_count.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/errors/error.h"

#include <QPointer>
#include <stdexcept>

namespace merovin {

namespace {

// The count over the signed-in session's store; the session's own account when none is given.
QCoro::Task<qint64> countWithSession(std::shared_ptr<CloudClients> clients, QString accountId, AudienceClauses clauses,
                                     QString templateId)
{
    // The user is looked up when the count runs, not when the page is built, so signing out in
    // between ends in this error, which reaches whoever awaits the task.
    const std::optional<auth::AuthUser> user = clients->currentUser();
    if (!user) {
        throw Error({"campaigns", "not-signed-in"}, "User not authenticated");
    }
    // With an empty accountId and a session uid of "u1" the count is for "u1"; given "a7" it is
    // for "a7".
    const QString account = accountId.isEmpty() ? QString::fromStdString(user->uid) : accountId;
    const qint64 count = co_await getAudienceCount(&clients->firestore(), account, clauses, templateId);
    co_return count;
}

} // namespace

std::unique_ptr<CampaignsHolder> campaignsHolderFor(SignInState* user)
{
    const QPointer<SignInState> session(user);
    // The guarded pointer makes a deleted sign-in state look like a session without a client.
    return std::make_unique<FinalHolder<CampaignsHolder>>(
        [session]() -> std::optional<AuthedHttp> { return session ? session->authedHttp() : std::nullopt; });
}

QWidget* campaignsPage(const RoutePageRequest& request)
{
    if (request.context == nullptr) {
        return buildScreenStandIn(request.match.entry->screen);
    }
    AppContext& context = *request.context;
    CampaignsScreenServices services;
    services.selection = context.templateSelection();
    services.templates = context.templates();
    services.user = context.signIn();
    services.campaigns = campaignsHolderFor(context.signIn());
    std::shared_ptr<CloudClients> clients = context.clients;
    if (clients && clients->isInitialized()) {
        services.countAudience = [clients](QString accountId, AudienceClauses clauses, QString templateId) {
            return countWithSession(clients, accountId, clauses, templateId);
        };
    }
    return new CampaignsScreen(std::move(services));
}

} // namespace merovin
