#pragma once

// Qt-free text conversion for the Windows sources.
#include <string>

namespace merovin::os {

// UTF-8 to UTF-16; an unconvertible text gives an empty string.
std::wstring wideFromUtf8(const std::string& text);
// A null-terminated UTF-16 text to UTF-8; an unconvertible text gives an empty string.
std::string utf8FromWide(const wchar_t* text);

} // namespace merovin::os
