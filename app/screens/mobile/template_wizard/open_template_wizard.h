#pragma once

#include "app/screens/mobile/template_wizard/template_wizard_screen.h"

#include <QCoroTask>

namespace merovin {

// Pushes the wizard over the context's window, filling it; ends when the wizard closes (Back on its first
// page, skip, or on its way to another page). `close` and `navigate` of the inputs are wrapped so that the
// wizard goes before the router moves.
QCoro::Task<> openTemplateWizardPage(QWidget* context, TemplateWizardInputs inputs);

} // namespace merovin
