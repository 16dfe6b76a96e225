/*
 * Makes the icon resources compiled into the program available before widgets load them.
 */
#include "app/widgets/enroll_qr/enroll_resources.h"

#include <QtGlobal>

// Kept outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initEnrollResources()
{
    Q_INIT_RESOURCE(enroll_icons);
}

namespace merovin {

void ensureEnrollResources()
{
    static const bool done = [] {
        // Runs on the first call only, as the initialiser of a static local.
        initEnrollResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
