/*
 * Counts the open covering pages and emits the signal only when the count leaves or returns to
 * zero, so a second page opened over the first changes nothing for the listeners.
 */
#include "app/widgets/cameras/camera_activity.h"

namespace merovin {

CameraActivity& CameraActivity::instance()
{
    static CameraActivity activity;
    return activity;
}

void CameraActivity::cover()
{
    if (covers_++ == 0) {
        emit changed();
    }
}

void CameraActivity::uncover()
{
    // A call with no cover outstanding is ignored, so the count never drops below zero.
    if (covers_ > 0 && --covers_ == 0) {
        emit changed();
    }
}

} // namespace merovin
