/*
 * Loads the team's members and pending invitations as one value and sends the owner's changes to
 * SubAccountService. The constructor only stores the load; reload() runs it. The writes leave the
 * held lists as they are, so a change shows up only after a later reload().
 */
#include "app/providers/team_provider.h"
#include "app/providers/team_permission_presets.h"

#include "app/services/auth/authed_http.h"
#include "app/services/team/sub_account_service.h"
#include "platform/errors/error.h"

namespace merovin {

namespace {

// Takes the client as a shared_ptr because the service calls get a plain reference, which must
// stay valid across both awaits.
QCoro::Task<TeamLists> loadTeam(std::shared_ptr<const AuthedHttp> api)
{
    // Both tasks are created before either is awaited; QCoro tasks start at once, so the two
    // requests can overlap. If one fails the whole load fails, and no half-filled TeamLists lands.
    QCoro::Task<std::vector<SubAccount>> members = SubAccountService::listSubAccounts(*api);
    QCoro::Task<std::vector<TeamInvitation>> invitations = SubAccountService::listInvitations(*api);
    TeamLists lists;
    lists.members = co_await std::move(members);
    lists.invitations = co_await std::move(invitations);
    co_return lists;
}

// Only a preset's own name is sent as the role: any other spelling would be stored as it came.
QCoro::Task<> sendInvitation(std::shared_ptr<const AuthedHttp> api, QString email, QString displayName,
                             QStringList permissions, std::optional<QString> role, QStringList locationIds,
                             std::optional<QString> primaryLocationId)
{
    // An absent role is allowed, but "admin" is refused because only "ADMIN" is a preset. The
    // check runs before any request, and the error reaches the caller through the awaited task.
    if (role && !isPresetRole(*role)) {
        throw Error({"team", "unknown-role"}, "The invitation's role is not one of the presets");
    }
    QCoro::Task<> creating =
        SubAccountService::createInvitation(*api, std::move(email), std::move(displayName), std::move(permissions),
                                            std::move(role), std::move(locationIds), std::move(primaryLocationId));
    co_await std::move(creating);
}

} // namespace

// The load function gets its own copy of the client because the base class is built before api_
// exists.
TeamProvider::TeamProvider(const AuthedHttp& ownerApi, QObject* parent)
    : OneShotHolderOf<TeamLists>(
          QStringLiteral("team"), [api = std::make_shared<const AuthedHttp>(ownerApi)] { return loadTeam(api); },
          parent),
      api_(std::make_shared<const AuthedHttp>(ownerApi))
{
}

TeamProvider::~TeamProvider() = default;

QCoro::Task<std::vector<TeamLocationChoice>> TeamProvider::locations() const
{
    return SubAccountService::listLocations(*api_);
}

// Hands over the shared_ptr itself, so the sending coroutine keeps the client alive even if the
// provider is destroyed meanwhile.
QCoro::Task<> TeamProvider::invite(QString email, QString displayName, QStringList permissions,
                                   std::optional<QString> role, QStringList locationIds,
                                   std::optional<QString> primaryLocationId) const
{
    return sendInvitation(api_, std::move(email), std::move(displayName), std::move(permissions), std::move(role),
                          std::move(locationIds), std::move(primaryLocationId));
}

QCoro::Task<> TeamProvider::updateMember(QString userId, QString displayName, bool isActive,
                                         QStringList permissions) const
{
    return SubAccountService::updateSubAccount(*api_, std::move(userId), std::move(displayName), isActive,
                                               std::move(permissions));
}

QCoro::Task<> TeamProvider::removeMember(QString userId) const
{
    return SubAccountService::deleteSubAccount(*api_, std::move(userId));
}

QCoro::Task<> TeamProvider::cancelInvitation(QString invitationId) const
{
    return SubAccountService::cancelInvitation(*api_, std::move(invitationId));
}

} // namespace merovin
