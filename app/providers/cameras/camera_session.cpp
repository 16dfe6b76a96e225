/*
 * Gathers what a camera view needs to reach its gateway.
 */
#include "app/providers/cameras/camera_session.h"

#include "app/services/cameras/camera_token_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "platform/async/clock.h"

namespace merovin {

CameraSession CameraSession::of(const std::shared_ptr<CloudClients>& clients, const AuthedHttp* api, Clock* clock)
{
    CameraSession session;
    session.clock = clock != nullptr ? clock : &Clock::instance();
    // Without clients the session carries just the clock, and CameraFeed::open() answers it with a
    // null feed.
    if (!clients) {
        return session;
    }
    // Borrowed from the clients, which must outlive the session's use of it.
    session.http = &clients->http();
    if (api != nullptr) {
        session.tokens = CameraTokenService::forSession(*api);
    }
    return session;
}

} // namespace merovin
