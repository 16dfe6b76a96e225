#pragma once

#include <QString>

namespace kestrune {

// KESTRUNE_CONTROL_SOCKET when set, else kestrune_cli.sock in the user's runtime folder (the temporary
// folder with the user's name where there is none).
QString controlSocketPath();

} // namespace kestrune
