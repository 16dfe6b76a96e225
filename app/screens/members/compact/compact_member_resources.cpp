/*
 * Makes the icons available to Qt's resource system together with those of the member details.
 */
#include "app/screens/members/compact/compact_member_resources.h"

#include "app/screens/members/details/member_details_resources.h"

#include <QtGlobal>

// Stays outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void initCompactMemberResources()
{
    Q_INIT_RESOURCE(compact_member_icons);
}

namespace merovin {

void ensureCompactMemberResources()
{
    static const bool done = [] {
        initCompactMemberResources();
        ensureMemberDetailsResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
