/*
 * Connects the tray icon and the desktop notifications to the main window. initSystemTray installs
 * an English menu and the click handling, and updateSystemTrayWithLocalizedText later replaces
 * just the menu, so the click connection is made once. The callbacks outlive the calls that create
 * them: they watch the window through a QPointer and do nothing to it once it is gone, but hold
 * the tray and the clock by plain reference, so the clock must live as long as the tray can send
 * events.
 */
#include "app/main/system_tray_setup.h"

#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/utils/exception_text.h"
#include "platform/async/clock.h"
#include "platform/os/notification_facility.h"
#include "platform/os/tray_facility.h"
#include "platform/os/window_control.h"
#include "platform/prefs/preferences.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QPointer>

namespace merovin {

namespace {

constexpr qint64 kPulseMs = 100;

// The ":/" prefix names a Qt resource built into the program, so the icon does not depend on the
// install folder or the working directory.
QString iconPath()
{
    return QStringLiteral(":/assets/app_icon_negative.ico");
}

void showAndFocus(WindowControl& window)
{
    window.show();
    window.focus();
    // Clears the skip-taskbar state too, so a window that was kept off the taskbar gets its entry
    // back when it is raised.
    window.setSkipTaskbar(false);
}

void exitFromTray(TrayFacility& tray, WindowControl& window)
{
    tray.destroy();
    window.destroy();
}

} // namespace

void raiseWindowWithPulse(WindowControl& window, Clock& clock)
{
    showAndFocus(window);
    window.setAlwaysOnTop(true);
    QPointer<WindowControl> guard(&window);
    // One pulse at a time: a new raise restarts the 100 ms.
    static TimerHandle pulse;
    // The handle is static so that it survives this call and the next raise can replace it. With
    // raises at 0 ms and 60 ms, the always-on-top state ends at 160 ms, not at 100 ms. The
    // QPointer covers a window destroyed during the pulse.
    pulse = clock.singleShot(kPulseMs, [guard] {
        if (guard) {
            guard->setAlwaysOnTop(false);
        }
    });
}

void initNotifications(NotificationFacility& notifications, std::shared_ptr<Preferences> preferences)
{
    NotificationSettings settings;
    settings.appName = QStringLiteral("Merovin");
    settings.appUserModelId = QStringLiteral("Merovin.Desk.Console");
    settings.activatorClassId = QStringLiteral("{5B1C8F3E-6E2A-4C57-9A0E-7D3F2B9C4A61}");
    settings.iconPath = iconPath();
    notifications.initialize(settings);
    // The lambda's copy of the shared pointer keeps the preferences alive as long as the
    // connection. A null store is accepted: responses are still logged, but the "don't show again"
    // answer is not saved.
    QObject::connect(&notifications, &NotificationFacility::responded, &notifications,
                     [preferences](const NotificationResponse& response) {
                         qCDebug(lcShell).noquote()
                             << "Notification response: " + response.payload + ", actionId: " + response.actionArgument;
                         if (response.actionArgument == QLatin1String("dont_show_again") && preferences) {
                             preferences->setBool(QString::fromLatin1(kDontShowBackgroundNotification), true);
                             qCDebug(lcShell).noquote() << "Background notification disabled by user";
                         }
                     });
}

void initSystemTray(TrayFacility& tray, WindowControl& window, Clock& clock, std::function<void()> noteRaise)
{
    tray.initialize(QStringLiteral("Merovin"), iconPath());
    QPointer<WindowControl> guard(&window);
    tray.setContextMenu({
        {QStringLiteral("Show"),
         [guard, noteRaise] {
             // noteRaise may be empty. It runs before the window is touched, also when the window
             // no longer exists.
             if (noteRaise) {
                 noteRaise();
             }
             if (guard) {
                 showAndFocus(*guard);
             }
         }},
        {QStringLiteral("Exit"),
         [&tray, guard] {
             if (guard) {
                 exitFromTray(tray, *guard);
             }
         }},
    });
    // The tray is the context object as well as the sender, so the connection ends with it and the
    // captured reference is not used afterwards. Event names other than the two tested are
    // ignored.
    QObject::connect(&tray, &TrayFacility::trayEvent, &tray, [&tray, guard, &clock, noteRaise](const QString& name) {
        if (name == QLatin1String("click")) {
            try {
                if (noteRaise) {
                    noteRaise();
                }
                if (guard) {
                    raiseWindowWithPulse(*guard, clock);
                }
            } catch (...) {
                // Synchronous: a window that cannot be raised is logged.
                qCDebug(lcShell).noquote() << "Error showing window: " + exceptionText(std::current_exception());
            }
        } else if (name == QLatin1String("right-click")) {
            tray.popUpContextMenu();
        }
    });
}

void updateSystemTrayWithLocalizedText(TrayFacility& tray, WindowControl& window, Clock& clock,
                                       std::function<void()> noteRaise, const AppLocale& locale)
{
    try {
        // The texts are looked up before the menu is touched, so a lookup that throws leaves the
        // installed menu in place. Show in this menu raises with the always-on-top pulse, whereas
        // the first English menu only shows and focuses.
        const auto texts = lookupAppLocalizations(locale);
        QPointer<WindowControl> guard(&window);
        tray.setContextMenu({
            {texts->show(),
             [guard, &clock, noteRaise] {
                 if (noteRaise) {
                     noteRaise();
                 }
                 if (guard) {
                     raiseWindowWithPulse(*guard, clock);
                 }
             }},
            {texts->exit(),
             [&tray, guard] {
                 if (guard) {
                     exitFromTray(tray, *guard);
                 }
             }},
        });
    } catch (...) {
        // Synchronous: the menu stays as it was.
        qCDebug(lcShell).noquote() << "Error updating system tray menu: " + exceptionText(std::current_exception());
    }
}

} // namespace merovin
