#pragma once

#include "app/providers/cameras/camera_session.h"

#include <memory>

class QWidget;

namespace merovin {

// Finds the camera session of the context a widget runs in: its sign-in's token service, the context's
// plain HTTP client and its clock.
struct CameraAccess {
    static CameraSession of(const QWidget* widget);
    // While set, every view uses `session` (tests).
    static void setForTesting(std::shared_ptr<CameraSession> session);
};

} // namespace merovin
