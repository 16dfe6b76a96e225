/*
 * Registers this page's icon resource along with the shell's and the activity widgets' on the
 * first call.
 */
#include "app/screens/members/details/member_details_resources.h"

#include "app/screens/desktop/window_strip.h"
#include "app/widgets/activity/activity_resources.h"

#include <QtGlobal>

// Stays at global scope because Q_INIT_RESOURCE must not be used inside a namespace.
static void initMemberDetailsResources()
{
    Q_INIT_RESOURCE(member_details_icons);
}

namespace merovin {

void ensureMemberDetailsResources()
{
    static const bool done = [] {
        initMemberDetailsResources();
        ensureShellResources();
        ensureActivityResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
