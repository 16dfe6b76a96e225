/*
 * Gives the border of a card in its chosen or plain look, and blends the two looks for a
 * transition.
 */
#include "app/screens/enroll/enroll_card_border.h"

#include "app/design/theme/merovin_palette.h"

#include <algorithm>

namespace merovin {

inline constexpr double kChosenWidth = 2;
inline constexpr double kPlainWidth = 1;

EnrollCardBorder enrollCardBorder(bool chosen)
{
    return chosen ? EnrollCardBorder{palette::color(palette::kAccent), kChosenWidth}
                  : EnrollCardBorder{palette::color(palette::kLine), kPlainWidth};
}

EnrollCardBorder enrollCardBorderBetween(bool fromChosen, bool toChosen, double progress)
{
    const double t = std::clamp(progress, 0.0, 1.0);
    const EnrollCardBorder from = enrollCardBorder(fromChosen);
    const EnrollCardBorder to = enrollCardBorder(toChosen);
    // The end points return the exact looks, untouched by rounding.
    if (t <= 0) {
        return from;
    }
    if (t >= 1) {
        return to;
    }
    // Adding 0.5 before the cut rounds to the nearest value, as channels are never negative: 100
    // to 201 at 0.5 gives 151.
    const auto mix = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
    const QColor color(mix(from.color.red(), to.color.red()), mix(from.color.green(), to.color.green()),
                       mix(from.color.blue(), to.color.blue()), mix(from.color.alpha(), to.color.alpha()));
    return {color, from.width + (to.width - from.width) * t};
}

} // namespace merovin
