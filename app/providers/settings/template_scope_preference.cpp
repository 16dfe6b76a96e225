/*
 * Saves the scope under the activity's own key, kActivityTemplateScopeKey, by way of
 * saveTemplateScope.
 */
#include "app/providers/settings/template_scope_preference.h"

#include "app/services/templates/template_scope_store.h"

namespace merovin {

QCoro::Task<> saveActivityTemplateScope(TemplateScope scope)
{
    return saveTemplateScope(kActivityTemplateScopeKey, scope);
}

} // namespace merovin
