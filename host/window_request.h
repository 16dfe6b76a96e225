#pragma once

namespace merovin::host {

struct WindowRequest {
    int x = 10;
    int y = 10;
    int width = 1280;
    int height = 720;
};

// Scales a request in 96-dpi units to a monitor's DPI, truncating towards zero.
inline WindowRequest scaleWindowRequest(const WindowRequest& request, double dpi)
{
    const double scale = dpi / 96.0;
    return {static_cast<int>(request.x * scale), static_cast<int>(request.y * scale),
            static_cast<int>(request.width * scale), static_cast<int>(request.height * scale)};
}

} // namespace merovin::host
