#pragma once

#include "scenario.h"

#include <optional>
#include <string>

namespace kestrune {

// Checks one command line as the protocol fixes it: an object whose first key is `cmd`, a known command,
// exactly its arguments and each of the right JSON type. Gives the problem, or nullopt when it is sound.
std::optional<std::string> commandProblem(const Json& command);

// Commands answered at once, outside the one-at-a-time order of the others.
bool isOutOfBandCommand(const std::string& cmd);

} // namespace kestrune
