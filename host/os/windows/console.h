#pragma once

namespace merovin::host {

// Opens a new console and points the standard streams at it.
void attachOrCreateConsole();

// Attaches to the parent's console; without one, creates a console only under a debugger.
void prepareConsole();

} // namespace merovin::host
