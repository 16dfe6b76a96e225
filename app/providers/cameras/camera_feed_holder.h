#pragma once

#include "app/models/camera_config.h"
#include "app/providers/cameras/camera_feed.h"
#include "app/providers/cameras/camera_session.h"
#include "app/providers/one_shot_holder.h"

#include <memory>
#include <optional>

namespace merovin {

// The camera feed of one location, opened on each reload() with the session its source gives at that
// moment: ready with the feed, or with none when the location has no cameras or its access pair could not
// be had. UI thread.
class CameraFeedHolder : public OneShotHolderOf<std::shared_ptr<CameraFeed>> {
    Q_OBJECT
public:
    // Loads again with a freshly fetched access pair.
    void retry();

protected:
    // Made as a FinalHolder.
    CameraFeedHolder(std::optional<CameraConfig> cameras, CameraSessionSource session, QObject* parent = nullptr);

private:
    CameraFeedHolder(std::optional<CameraConfig> cameras, CameraSessionSource session, std::shared_ptr<bool> force,
                     QObject* parent);

    // Whether the next load fetches the pair again.
    std::shared_ptr<bool> force_;
};

} // namespace merovin
