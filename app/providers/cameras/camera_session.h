#pragma once

#include <functional>
#include <memory>

namespace merovin {

class AuthedHttp;
class CameraTokenService;
class CloudClients;
class Clock;
class HttpClient;

// What a camera view reaches the gateway with: the session's token service (none while signed out or
// without the context's clients), the plain HTTP client and the clock.
struct CameraSession {
    std::shared_ptr<CameraTokenService> tokens;
    HttpClient* http = nullptr;
    Clock* clock = nullptr;

    // The session of the run's clients and the signed-in person's API client (null: signed out), on `clock`
    // (null: the program's); the token service is kept while the API key and acting account stay.
    static CameraSession of(const std::shared_ptr<CloudClients>& clients, const AuthedHttp* api, Clock* clock);
};

// Gives the session a camera view uses, asked at each load.
using CameraSessionSource = std::function<CameraSession()>;

} // namespace merovin
