#pragma once

#include "app/providers/cameras/camera_session.h"

class QWidget;

namespace merovin {

class AppContext;

// The camera session of a run's context: its sign-in's token service, the context's plain HTTP client and its
// clock.
struct CameraAccess {
    static CameraSession of(AppContext* context);
    // The session of the context the widget runs in.
    static CameraSession of(const QWidget* widget);
};

} // namespace merovin
