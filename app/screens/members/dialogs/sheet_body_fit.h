#pragma once

class QWidget;

namespace merovin {

// Lets the sheet holding `content` grow with its body, up to the sheet's cap (the sheet sizes its scrolling
// body once).
void fitSheetBody(QWidget* content);

} // namespace merovin
