#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace merovin {

// The colour a typed hex text moves the custom colour to: trimmed, "#" put in front when missing, and
// only once exactly six digits remain without any "#"; none otherwise.
std::optional<QColor> colorFromTypedHex(const QString& typed);
// The colour the custom colour dialog starts at: the initial text's, else #D6322D.
QColor customColorStart(const QString& initial);
// Keeps what can be typed into the hex box: "#" and hexadecimal digits, at most seven characters.
QString filterTypedHex(const QString& text);

} // namespace merovin
