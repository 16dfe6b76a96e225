#pragma once

class QMenu;

namespace merovin {

// Gives a toolkit popup menu the kit's look: a dark rounded surface with white 14 px text. A popup is a
// window of its own, so it does not take the palette of the widget that opens it.
void applyMerovinMenuStyle(QMenu* menu);

} // namespace merovin
