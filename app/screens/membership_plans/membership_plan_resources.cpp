/*
 * Registers the icon resources of this page and of the account widgets on the first call.
 */
#include "app/screens/membership_plans/membership_plan_resources.h"

#include "app/widgets/account/account_avatar.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function, so it must stand outside any namespace.
static void initMembershipPlanResources()
{
    Q_INIT_RESOURCE(membership_plan_icons);
}

namespace merovin {

void ensureMembershipPlanResources()
{
    static const bool done = [] {
        initMembershipPlanResources();
        ensureAccountResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
