#pragma once

#include "app/models/location.h"
#include "app/services/cameras/camera_token_service.h"
#include "platform/async/task_scope.h"

#include <QWidget>
#include <optional>

namespace merovin {

// The cameras of one location in the locations tab: a spinner while the access pair loads, then the grid of
// snapshot tiles (a tap opens the live page on that camera), or the unavailable view with a retry.
class LocationCamerasView : public QWidget {
    Q_OBJECT
public:
    explicit LocationCamerasView(Location location, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent*) override;

private:
    void load(bool force);
    void showBody(QWidget* body);
    void showToken(const std::optional<CameraAccessToken>& token);

    Location location_;
    bool started_ = false;
    QWidget* body_ = nullptr;
    TaskScope scope_{this};
};

} // namespace merovin
