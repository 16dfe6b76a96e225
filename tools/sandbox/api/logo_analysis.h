#pragma once

#include "platform/json/json.h"

#include <QByteArray>
#include <QImage>
#include <optional>

namespace merovin::sandbox {

// A deterministic stand-in for the back end's logo analysis.
struct LogoAnalysis {
    bool flatGround = false; // the four corners share one opaque colour
    QImage transparent;      // the logo without that ground (only with a flat ground)
    Json ink;                // {lum_hist (32 bins of the non-ground pixels), monochrome, color?}
    std::optional<QString> inkColor;
};

// None when the bytes are no decodable image.
std::optional<LogoAnalysis> analyseLogo(const QByteArray& bytes);
// Every non-ground pixel painted in `color`, the ground transparent when it is flat.
QImage oneColorLogo(const QByteArray& bytes, const QColor& color);
QByteArray pngBytes(const QImage& image);

} // namespace merovin::sandbox
