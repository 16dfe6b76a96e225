#pragma once

namespace merovin::host {

// Starts reading the system's font configuration and the font list on a worker thread, so that the first text laid
// out on the UI thread finds them read; nothing where the toolkit does not use fontconfig.
void preloadFontConfiguration();

} // namespace merovin::host
