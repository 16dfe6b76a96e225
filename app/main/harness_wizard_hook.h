#pragma once

class QWidget;

namespace merovin {

class AppContext;

// Development and test builds only: with MEROVIN_HARNESS_WIZARD set ("intro" or "type"), the first time
// someone is signed in past the sign-in page the window takes a phone's size (420 × 860) and the template
// wizard opens over it, from its intro or its type page. Does nothing otherwise.
void installHarnessWizardHook(AppContext& context, QWidget* root);

} // namespace merovin
