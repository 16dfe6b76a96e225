/*
 * Registers the templates_icons resource on the first call; the function-local static turns later
 * calls into no-ops.
 */
#include "app/screens/templates/template_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be used inside a namespace, so this wrapper stays outside merovin.
static void initTemplateResources()
{
    Q_INIT_RESOURCE(templates_icons);
}

namespace merovin {

void ensureTemplateResources()
{
    static const bool done = [] {
        initTemplateResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
