/*
 * Collects what an account switch needs from the run's context, and yields an empty result without
 * one.
 */
#include "app/main/account_switching.h"

#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/user_data_provider.h"

namespace merovin {

AccountSwitchContext accountSwitchingOf(AppContext* context)
{
    AccountSwitchContext switching;
    if (!context) {
        return switching;
    }
    switching.provider = userDataProviderOf(context);
    switching.selection = context->holderAs<GlobalTemplateProvider>(QStringLiteral("GlobalTemplateProvider"));
    // Navigation may be asked for after the router is deleted; the guarded pointer then reads null
    // and the call does nothing.
    QPointer<Router> router = context->router;
    switching.navigate = [router](const QString& location) {
        if (router) {
            router->go(location);
        }
    };
    return switching;
}

} // namespace merovin
