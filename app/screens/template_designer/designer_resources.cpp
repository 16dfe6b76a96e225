/*
 * Registers the icon resource on the first call only; the helper stands outside the namespace
 * because Q_INIT_RESOURCE does not work inside one.
 */
#include "app/screens/template_designer/designer_resources.h"

#include <QtGlobal>

static void initDesignerResources()
{
    Q_INIT_RESOURCE(designer_icons);
}

namespace merovin {

void ensureDesignerResources()
{
    static const bool done = [] {
        initDesignerResources();
        return true;
    }();
    (void)done;
}

} // namespace merovin
