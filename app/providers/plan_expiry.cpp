/*
 * Binds the clients into a function that asks MembershipSettingsService for a pass's expiry; each
 * copy of it keeps them alive.
 */
#include "app/providers/plan_expiry.h"

#include "app/services/memberships/membership_settings_service.h"

namespace merovin {

PlanExpiry planExpiryThrough(std::shared_ptr<CloudClients> clients)
{
    return [clients](MembershipPlan plan, QDateTime start) {
        return MembershipSettingsService::planExpiration(clients, std::move(plan), std::move(start));
    };
}

} // namespace merovin
