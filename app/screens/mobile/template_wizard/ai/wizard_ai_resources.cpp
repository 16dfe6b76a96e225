/*
 * Registers the icon resource on the first call; later calls find the static already set and do
 * nothing.
 */
#include "app/screens/mobile/template_wizard/ai/wizard_ai_resources.h"

#include <QtGlobal>

// Stands outside the namespace because Q_INIT_RESOURCE does not work inside one.
static void initWizardAiResources()
{
    Q_INIT_RESOURCE(wizard_ai_icons);
}

namespace merovin {

void ensureWizardAiResources()
{
    static const bool done = [] {
        initWizardAiResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
