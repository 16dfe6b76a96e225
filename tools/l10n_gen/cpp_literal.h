#pragma once

#include <string>

namespace merovin::l10n_gen {

// A UTF-8 text as a C++ char16_t literal (u"..."), every character outside printable ASCII escaped.
std::string utf16Literal(const std::string& utf8);

// The number of UTF-16 code units of a UTF-8 text.
std::size_t utf16Length(const std::string& utf8);

// A UTF-8 text for a one-line comment: printable, invisible characters and line breaks escaped.
std::string commentText(const std::string& utf8);

} // namespace merovin::l10n_gen
