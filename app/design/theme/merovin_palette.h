#pragma once

#include <QColor>
#include <QRgb>

namespace merovin::palette {

// The kit's colours (ARGB).
inline constexpr QRgb kPage = 0xFF141A21;
inline constexpr QRgb kSurface = 0xFF1C252E;
inline constexpr QRgb kLine = 0xFF28323D;
inline constexpr QRgb kStrongLine = 0xFF454F5B;
inline constexpr QRgb kMuted = 0xFF637381;
inline constexpr QRgb kSecondary = 0xFF919EAB;
inline constexpr QRgb kLight = 0xFFC4CDD5;
inline constexpr QRgb kAccent = 0xFFE6965A;
inline constexpr QRgb kFilled = 0xFFE6651A;
inline constexpr QRgb kFilledPressed = 0xFFB8470D;
inline constexpr QRgb kFilledHover = 0xFFFF9A4D;
inline constexpr QRgb kWarmRed = 0xFFDB3B33;
inline constexpr QRgb kError = 0xFFFF5630;
inline constexpr QRgb kWarning = 0xFFFFAB00;
inline constexpr QRgb kSuccess = 0xFF22C55E;
inline constexpr QRgb kFrozen = 0xFF00B8D9;
inline constexpr QRgb kSchemeBackground = 0xFF121212;
inline constexpr QRgb kWhite = 0xFFFFFFFF;
inline constexpr QRgb kBlack = 0xFF000000;

// Opacity share of the disabled look of dimmed controls.
inline constexpr qreal kDimmedOpacity = 0.45;

inline QColor color(QRgb argb)
{
    return QColor::fromRgba(argb);
}

// The colour at the given opacity (0..1).
inline QColor withOpacity(QRgb argb, qreal opacity)
{
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(static_cast<float>(opacity * c.alphaF()));
    return c;
}

// Each channel moved linearly from `from` toward `to` by t (0..1).
inline QColor lerp(QRgb from, QRgb to, qreal t)
{
    const auto mix = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
    return QColor(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)),
                  mix(qAlpha(from), qAlpha(to)));
}

} // namespace merovin::palette
