#pragma once

// Qt-free argument handling shared by the entries.
#include <string>
#include <string_view>
#include <vector>

namespace merovin::host {

bool isValidUtf8(std::string_view text);

// The arguments after the program name; one that is not valid UTF-8 becomes an empty string in place.
std::vector<std::string> argumentsFromArgv(int argc, const char* const* argv);

} // namespace merovin::host
