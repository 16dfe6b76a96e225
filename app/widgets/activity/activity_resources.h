#pragma once

namespace merovin {

// Registers the activity icons and the platform logos (once; later calls do nothing).
void ensureActivityResources();

} // namespace merovin
