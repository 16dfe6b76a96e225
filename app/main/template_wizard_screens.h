#pragma once

#include "app/screens/mobile/template_wizard/template_wizard_screen.h"

#include <QCoroTask>

namespace merovin {

class AppContext;

// The wizard's inputs from the run: the signed-in person, the session's client, the landed holders, the
// geocoder, the image fetch and the QR panel's services.
TemplateWizardInputs templateWizardInputs(AppContext& context, bool showIntro);

// Pushes the wizard over the context's window (as the template picker would).
QCoro::Task<> openTemplateWizard(QWidget* over, AppContext& context, bool showIntro);

} // namespace merovin
