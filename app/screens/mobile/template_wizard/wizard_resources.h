#pragma once

namespace merovin {

// Registers the wizard's own icons (once).
void ensureWizardResources();

} // namespace merovin
