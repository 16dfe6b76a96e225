#pragma once

#include "host/joined_worker.h"

namespace merovin::host {

// The worker reading the font list ahead; its end is awaited when it goes, which must be before the toolkit's.
using FontPreload = JoinedWorker;

// Starts reading the system's font configuration on a worker thread, before the toolkit exists; nothing where
// the toolkit does not use fontconfig.
[[nodiscard]] FontPreload preloadFontConfiguration();

// Once the toolkit runs: lists its fonts on a worker after `configuration` has been read, so that the first
// text laid out on the UI thread finds them listed.
[[nodiscard]] FontPreload preloadFontList(FontPreload configuration);

} // namespace merovin::host
