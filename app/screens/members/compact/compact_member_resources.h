#pragma once

namespace merovin {

// Registers the icons of the compact member page (once; later calls do nothing).
void ensureCompactMemberResources();

} // namespace merovin
