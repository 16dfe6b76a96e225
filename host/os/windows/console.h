#pragma once

namespace merovin::host {

// Opens a new console and points the standard streams at it.
void AttachOrCreateConsole();

// Attaches to the parent's console; without one, creates a console only under a debugger.
void PrepareConsole();

} // namespace merovin::host
