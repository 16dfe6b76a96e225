#pragma once

namespace merovin {

// Registers the icons of the template designer (once).
void ensureDesignerResources();

} // namespace merovin
