/*
 * Registers the compiled-in icon resource on the first call; later calls find the static already
 * set and do nothing.
 */
#include "app/widgets/cameras/camera_icons.h"

#include <QtGlobal>

// Stands outside the namespace because Q_INIT_RESOURCE does not work inside one.
static void initCameraIcons()
{
    Q_INIT_RESOURCE(camera_icons);
}

namespace merovin {

void ensureCameraIcons()
{
    static const bool done = [] {
        initCameraIcons();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace merovin
