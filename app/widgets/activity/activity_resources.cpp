/*
 * Registers the compiled-in icon resource on the first call, guarded by a function-local static.
 */
#include "app/widgets/activity/activity_resources.h"

#include <QtGlobal>

// Stays outside the namespace, because Q_INIT_RESOURCE declares a function that has to resolve at
// global scope.
static void initActivityIcons()
{
    Q_INIT_RESOURCE(activity_icons);
}

namespace merovin {

void ensureActivityResources()
{
    static const bool done = [] {
        initActivityIcons();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace merovin
