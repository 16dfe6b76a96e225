#pragma once

#include "app/models/location.h"
#include "app/providers/cameras/camera_session.h"

#include <QWidget>

namespace merovin {

class CameraFeedHolder;

// The cameras of one location in the locations tab: a spinner while the access pair loads, then the grid of
// snapshot tiles (a tap opens the live page on that camera), or the unavailable view with a retry.
class LocationCamerasView : public QWidget {
    Q_OBJECT
public:
    // `cameras` gives the session the cameras are reached with; none: they are not reached.
    explicit LocationCamerasView(Location location, CameraSessionSource cameras = {}, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent*) override;

private:
    void showFeed();
    void showBody(QWidget* body);

    Location location_;
    bool started_ = false;
    QWidget* body_ = nullptr;
    CameraFeedHolder* feed_ = nullptr;
};

} // namespace merovin
