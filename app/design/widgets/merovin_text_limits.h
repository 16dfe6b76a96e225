#pragma once

#include <QString>
#include <functional>

namespace merovin {

// Number of user-perceived characters (grapheme clusters) of the text.
int merovinGraphemeCount(const QString& text);

// The first `count` grapheme clusters of the text.
QString merovinGraphemePrefix(const QString& text, int count);

// The edit an input of at most maxLength graphemes accepts: the new text when it fits, the old text when
// that was already full, else the new text cut to maxLength graphemes.
QString merovinLimitEdit(const QString& oldText, const QString& newText, int maxLength);

// An input filter: from the old and the proposed text to the accepted text.
using MerovinInputFormatter = std::function<QString(const QString& oldText, const QString& newText)>;

// Keeps the digits 0 to 9 only (no sign, no separators).
MerovinInputFormatter merovinDigitsOnly();

} // namespace merovin
