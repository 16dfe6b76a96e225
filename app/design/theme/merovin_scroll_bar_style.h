#pragma once

#include <QString>

namespace merovin {

// The style sheet that gives every scroll bar below a widget the kit's thin, dark look.
QString merovinScrollBarStyle();

} // namespace merovin
