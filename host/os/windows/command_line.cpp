/*
 * Splits the process's UTF-16 command line and converts each argument to UTF-8 on its own. An
 * argument that cannot be converted stays in the list as an empty string, so the later ones keep
 * their positions.
 */
#include "host/os/windows/command_line.h"

#include <windows.h>
#include <shellapi.h>

namespace merovin::host {

std::string utf8FromWide(const wchar_t* text)
{
    if (text == nullptr) {
        return {};
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {}; // 0: the size query failed; 1: the text is empty
    }
    // The size query was given -1 and so counted the terminator: "abc" reports 4 and leaves 3
    // bytes here.
    const int targetLength = size - 1;
    std::string converted(static_cast<size_t>(targetLength), '\0');
    const int written = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(::wcslen(text)),
                                              converted.data(), targetLength, nullptr, nullptr);
    if (written == 0) {
        return {};
    }
    return converted;
}

std::vector<std::string> commandLineArgumentsUtf8()
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** split = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (split == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.push_back(utf8FromWide(split[i]));
    }
    ::LocalFree(split);
    return arguments;
}

} // namespace merovin::host
