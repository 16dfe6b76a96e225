/*
 * Registers the wizard_icons resource on the first call; the static keeps later calls from
 * repeating it.
 */
#include "app/screens/mobile/template_wizard/wizard_resources.h"

#include <QtGlobal>

// Stays outside merovin because Q_INIT_RESOURCE cannot be used inside a namespace.
static void initWizardResources()
{
    Q_INIT_RESOURCE(wizard_icons);
}

namespace merovin {

void ensureWizardResources()
{
    static const bool done = [] {
        initWizardResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
