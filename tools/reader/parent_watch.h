#pragma once

namespace kestrune {

// Whether the process with this id still runs (a zombie counts as gone).
bool processIsAlive(long long pid);

} // namespace kestrune
