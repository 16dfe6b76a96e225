#pragma once

#include "app/widgets/account/account_switch.h"

#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class LocalizationProvider;
class Preferences;
class ReaderHook;
class StartupSwitch;
class TemplatesProvider;
class UpdateService;
class WindowControl;

// What the settings page uses of the rest of the program; absent pieces are skipped.
struct SettingsScreenServices {
    AccountSwitchContext switching;
    QPointer<TemplatesProvider> templates;
    QPointer<LocalizationProvider> localization;
    // The reader's state for its row, read again on each changed() of `readerChanges`.
    std::function<bool()> readerConnected;
    std::function<QString()> readerDisplayName;
    // The warning that the reader's Apple slots left templates out; none without one.
    std::function<std::optional<QString>()> readerAppleSlotsWarning;
    QPointer<ReaderHook> readerChanges;
    WindowControl* window = nullptr;
    // Power management of the reader's subsystem.
    std::function<void()> preventSleep;
    std::function<void()> allowSleep;
    std::function<void()> disableUsbSelectiveSuspend;
    std::function<void()> enableUsbSelectiveSuspend;
    // Opens a link in its own application; false when that failed. QDesktopServices by default.
    std::function<bool(const QUrl&)> openUrl;
    // The update service of one run of the update flow; the manifest of the build by default.
    std::function<std::unique_ptr<UpdateService>()> makeUpdateService;
    // The start with the system session; the system's own by default.
    std::shared_ptr<StartupSwitch> startup;
    std::function<bool()> isStoreBuild;
    // The page's scroll position between visits: read when the page is made, written as it scrolls; absent: the
    // page opens at the top.
    std::function<int()> savedScroll;
    std::function<void(int)> saveScroll;
};

} // namespace merovin
