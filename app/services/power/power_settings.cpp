/*
 * Applies two stored power preferences, one for system sleep and one for USB suspend, at start and
 * whenever the user changes them. Each setter stores the value first and then acts on it, and a
 * failed store does not stop the action.
 */
#include "app/services/power/power_settings.h"

#include "app/log/log_categories.h"
#include "app/services/power/power_management_service.h"
#include "app/services/power/usb_power_management_service.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/preferences_store.h"

#include <QDebug>

namespace merovin {

QCoro::Task<> PowerSettings::applyAtStart()
{
    auto store = PreferencesStore::openNow();
    // With nothing stored, system sleep is blocked but USB suspend is left alone.
    if (store->getBool(kPreventSystemSleepKey).value_or(true)) {
        const bool held = co_await PowerManagementService::preventSleep();
        // A refused request is only logged, so the USB setting below is still applied.
        if (!held) {
            qCDebug(lcPower).noquote() << "the system may still sleep";
        }
    }
    if (store->getBool(kPreventUsbSleepKey).value_or(false)) {
        co_await UsbPowerManagementService::disableUsbSelectiveSuspend();
    }
}

QCoro::Task<> PowerSettings::setPreventSystemSleep(bool on)
{
    try {
        co_await PreferencesStore::openNow()->setBool(kPreventSystemSleepKey, on);
    } catch (const std::exception& error) {
        // The choice still takes effect for this run; only its keeping for the next start failed.
        qCDebug(lcPower).noquote() << "setting not stored:" << error.what();
    }
    if (on) {
        co_await PowerManagementService::preventSleep();
    } else {
        co_await PowerManagementService::allowSleep();
    }
}

QCoro::Task<> PowerSettings::setPreventUsbSleep(bool on)
{
    try {
        co_await PreferencesStore::openNow()->setBool(kPreventUsbSleepKey, on);
    } catch (const std::exception& error) {
        qCDebug(lcUsbPower).noquote() << "setting not stored:" << error.what();
    }
    if (on) {
        co_await UsbPowerManagementService::disableUsbSelectiveSuspend();
    } else {
        // Only switching the setting off turns suspend back on; applyAtStart leaves it untouched
        // when the preference is off.
        co_await UsbPowerManagementService::enableUsbSelectiveSuspend();
    }
}

} // namespace merovin
