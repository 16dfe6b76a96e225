#pragma once

#include <QColor>
#include <QFlags>
#include <QMargins>
#include <QSize>
#include <QStringList>
#include <functional>
#include <optional>

namespace merovin {

// The interaction states a control style depends on.
enum class MerovinControlState {
    none = 0,
    disabled = 1 << 0,
    pressed = 1 << 1,
    hovered = 1 << 2,
    focused = 1 << 3,
    selected = 1 << 4,
};
Q_DECLARE_FLAGS(MerovinControlStates, MerovinControlState)
Q_DECLARE_OPERATORS_FOR_FLAGS(MerovinControlStates)

struct MerovinBorderSide {
    QColor color;
    qreal width = 1;
};

// A button look: label, colours by state, padding and shape.
struct MerovinButtonStyle {
    qreal fontSize = 14;
    int labelWeight = 500;
    QStringList fontFamilyFallback;
    QColor foreground = Qt::white;
    std::function<QColor(MerovinControlStates)> background;                       // none: transparent
    std::function<std::optional<MerovinBorderSide>(MerovinControlStates)> border; // none: no border
    QColor overlay = Qt::transparent;                                             // hover and press tint
    std::optional<QMargins> padding;                                              // none: no padding of its own
    std::optional<qreal> radius;                                                  // none: no shape of its own
    QSize minimumSize{64, 40};
};

// Background of the primary style for a set of states.
QColor filledBackground(MerovinControlStates states);

MerovinButtonStyle merovinPrimaryButtonStyle(const QStringList& fontFamilyFallback = {});
MerovinButtonStyle merovinTextButtonTheme();
MerovinButtonStyle merovinOutlinedButtonTheme();
MerovinButtonStyle merovinElevatedButtonTheme();
MerovinButtonStyle merovinFilledButtonTheme();

// Corner radius of the shared button shape.
inline constexpr qreal kMerovinButtonRadius = 10;

} // namespace merovin
