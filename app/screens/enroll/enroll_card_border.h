#pragma once

#include <QColor>

namespace merovin {

// The border of a poster design card: 2 wide in the accent when chosen, else 1 wide in the line colour.
struct EnrollCardBorder {
    QColor color;
    double width = 1;

    bool operator==(const EnrollCardBorder&) const = default;
};

inline constexpr int kEnrollCardBorderMs = 150;

EnrollCardBorder enrollCardBorder(bool chosen);
// The border `progress` (0 to 1, clamped) of the way from one look to the other.
EnrollCardBorder enrollCardBorderBetween(bool fromChosen, bool toChosen, double progress);

} // namespace merovin
