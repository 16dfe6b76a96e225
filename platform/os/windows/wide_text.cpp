/*
 * Converts between UTF-8 and UTF-16 by calling the Windows converter twice, first to measure the
 * result and then to fill a buffer of that size.
 */
#include "platform/os/windows/wide_text.h"

#include <windows.h>

namespace merovin::os {

std::wstring wideFromUtf8(const std::string& text)
{
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
    // The measured size counts the terminator, so "abc" gives 4 and the string is cut to 3.
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
}

std::string utf8FromWide(const wchar_t* text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string converted(static_cast<size_t>(size - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
    return converted;
}

} // namespace merovin::os
