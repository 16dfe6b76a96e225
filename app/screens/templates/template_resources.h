#pragma once

namespace merovin {

// Registers the icons of the template list, the template hub and its section pages (once).
void ensureTemplateResources();

} // namespace merovin
