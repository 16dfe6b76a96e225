#pragma once

#include "app/utils/stamp_palette.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace merovin {

inline constexpr int kStampArtSide = 144;
inline constexpr int kStampArtPixels = kStampArtSide * kStampArtSide;

// A stamp image taken apart: how much each pixel is the mark, each pixel's opacity in the stamp, whether it is
// recoloured in two tones, and its straight RGBA pixels.
struct StampSeparation {
    std::vector<float> ink;
    QByteArray mask;
    bool twoTone = false;
    QByteArray pixels;
};

// Separates a 144 × 144 straight RGBA read: a mark on a plain background is two-tone; one flat shape on a
// transparent ground becomes a coin, its mark from `readSmaller` (the image at 64 %), when that read succeeds.
std::optional<StampSeparation> separateStamp(const QByteArray& rgba,
                                             const std::function<std::optional<QByteArray>()>& readSmaller);

// The recoloured stamp: two tones of accent and glyph (or its own colours) when collected, the faint ink over
// the well colour when empty; premultiplied.
QImage renderStamp(const StampSeparation& separation, const StampStyle& style, bool filled);

// The text that makes two stamp renders equal exactly when the source, the flag and the style's colours are.
QString stampArtKey(const QString& sourceKey, bool filled, const StampStyle& style);

} // namespace merovin
