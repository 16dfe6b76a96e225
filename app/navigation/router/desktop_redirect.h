#pragma once

#include "app/navigation/router/router.h"

namespace merovin {

class AppContext;

// The redirect of the desktop: the sign-in state, the onboarding check (started first, awaited last), the
// acting account and this desk's default template in the preferences (DefaultTemplateService, which clears
// a choice of another account) decide through desktopAuthRedirect. A missing user-data holder or a failing
// default-template check counts as no account and no template.
Router::Redirect makeDesktopRedirect(AppContext& context);

} // namespace merovin
