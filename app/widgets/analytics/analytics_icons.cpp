/*
 * Registers the compiled-in analytics icons on the first call, guarded by a function-local static.
 */
#include "app/widgets/analytics/analytics_icons.h"

#include <QtGlobal>

// Kept at global scope, where the function that Q_INIT_RESOURCE declares has to resolve.
static void initAnalyticsIcons()
{
    Q_INIT_RESOURCE(analytics_icons);
}

namespace merovin {

void ensureAnalyticsIcons()
{
    static const bool done = [] {
        initAnalyticsIcons();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace merovin
