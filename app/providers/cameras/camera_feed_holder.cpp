/*
 * Loads a location's camera feed and lets retry() demand a new access pair for one load. The
 * request travels through a shared flag that retry() sets and the load function reads and clears.
 */
#include "app/providers/cameras/camera_feed_holder.h"

#include <utility>

namespace merovin {

namespace {

QCoro::Task<std::shared_ptr<CameraFeed>> openFeed(std::optional<CameraConfig> cameras, CameraSession session,
                                                  bool force)
{
    // Without cameras, a gateway address or streams the load succeeds with a null feed, and no
    // token is fetched.
    if (!cameras || cameras->gateway.isEmpty() || cameras->streams.empty()) {
        co_return std::shared_ptr<CameraFeed>();
    }
    QCoro::Task<std::shared_ptr<CameraFeed>> opening = CameraFeed::open(*cameras, std::move(session), force);
    std::shared_ptr<CameraFeed> feed = co_await std::move(opening);
    co_return feed;
}

} // namespace

CameraFeedHolder::CameraFeedHolder(std::optional<CameraConfig> cameras, CameraSessionSource session, QObject* parent)
    : CameraFeedHolder(std::move(cameras), std::move(session), std::make_shared<bool>(false), parent)
{
}

// The flag is made before the base class, whose load function needs it while `force_` is not yet
// initialized.
CameraFeedHolder::CameraFeedHolder(std::optional<CameraConfig> cameras, CameraSessionSource session,
                                   std::shared_ptr<bool> force, QObject* parent)
    : OneShotHolderOf<std::shared_ptr<CameraFeed>>(
          QStringLiteral("CameraFeedHolder"),
          [cameras, session, force]() {
              // Cleared as it is read: after retry() one load gets true, and a later plain
              // reload() gets false.
              const bool forced = std::exchange(*force, false);
              return openFeed(cameras, session ? session() : CameraSession{}, forced);
          },
          parent),
      force_(std::move(force))
{
}

void CameraFeedHolder::retry()
{
    *force_ = true;
    reload();
}

} // namespace merovin
