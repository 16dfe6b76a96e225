#pragma once

#include <cstdint>
#include <string>

namespace merovin {

// This process's id.
std::int64_t currentProcessId();
// Ends the process with id `pid` at once; false with `error` set when it could not be ended.
bool killProcessById(std::int64_t pid, std::string* error = nullptr);

} // namespace merovin
