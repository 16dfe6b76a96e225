#pragma once

#include <memory>

class QWidget;

namespace merovin {

class CameraTokenService;
class Clock;
class HttpClient;

// What a camera view reaches the gateway with: the session's token service (none while signed out or
// without the context's clients), the context's plain HTTP client and the clock, found from the widget's
// context.
struct CameraAccess {
    std::shared_ptr<CameraTokenService> tokens;
    HttpClient* http = nullptr;
    Clock* clock = nullptr;

    static CameraAccess of(const QWidget* widget);
    // While set, every view uses `access` (tests).
    static void setForTesting(std::shared_ptr<CameraAccess> access);
};

} // namespace merovin
