#pragma once

#include "app/l10n/app_locale.h"

#include <functional>
#include <memory>

namespace merovin {

class Clock;
class NotificationFacility;
class Preferences;
class TrayFacility;
class WindowControl;

inline constexpr const char* kDontShowBackgroundNotification = "dontShowBackgroundNotification";

// Sets up desktop notifications; the answer "dont_show_again" stores dontShowBackgroundNotification.
void initNotifications(NotificationFacility& notifications, std::shared_ptr<Preferences> preferences);

// The tray icon with its English menu (Show, Exit) and its click handling. `noteRaise` records a raise
// with the reader before the window is shown.
void initSystemTray(TrayFacility& tray, WindowControl& window, Clock& clock, std::function<void()> noteRaise);

// Rebuilds the menu in the locale's language; a failure keeps the previous menu.
void updateSystemTrayWithLocalizedText(TrayFacility& tray, WindowControl& window, Clock& clock,
                                       std::function<void()> noteRaise, const AppLocale& locale);

// Shows, focuses and raises the window with a 100 ms always-on-top pulse.
void raiseWindowWithPulse(WindowControl& window, Clock& clock);

} // namespace merovin
