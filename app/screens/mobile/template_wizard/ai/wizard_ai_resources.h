#pragma once

namespace merovin {

// Registers the glyphs of the wizard's AI pages (once per run).
void ensureWizardAiResources();

} // namespace merovin
