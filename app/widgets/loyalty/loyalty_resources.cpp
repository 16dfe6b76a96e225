/*
 * Registers the compiled-in loyalty icons on the first call and does nothing on later ones.
 */
#include "app/widgets/loyalty/loyalty_resources.h"

#include <QtGlobal>

// Stays outside the namespace because Q_INIT_RESOURCE declares an external function that would
// otherwise be looked up inside it.
static void initLoyaltyResources()
{
    Q_INIT_RESOURCE(loyalty_icons);
}

namespace merovin {

void ensureLoyaltyResources()
{
    // A static local is initialised once, even when threads race, so the lambda runs a single
    // time.
    static const bool done = [] {
        initLoyaltyResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
