#pragma once

#include "app/l10n/app_locale.h"

namespace merovin {

// The current application locale for code without a view context (services, notifications, tray, error
// texts): they call lookupAppLocalizations(AppL10n::locale()) each time they need a text. Starts as "en".
class AppL10n {
public:
    static AppLocale locale();
    // Stores the resolution of `locale`, or "en" when it does not resolve.
    static void setLocale(const AppLocale& locale);
    // Whether the locale is the device's (true until a language is chosen in the application).
    static bool followsDevice();
    static void setFollowsDevice(bool follows);
};

} // namespace merovin
