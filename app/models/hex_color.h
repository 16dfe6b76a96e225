#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace merovin {

// The lenient colour reader of pass designs: blanks trimmed, one "#" dropped, six hexadecimal digits are an
// opaque colour, eight are AARRGGBB; none for any other text.
std::optional<QColor> hexToColor(const QString& text);

} // namespace merovin
