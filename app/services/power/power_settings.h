#pragma once

#include <QCoroTask>
#include <QString>

namespace merovin {

// The two power switches of the settings page and what the main shell applies at start.
class PowerSettings {
public:
    static inline const QString kPreventSystemSleepKey = QStringLiteral("preventSystemSleep"); // default on
    static inline const QString kPreventUsbSleepKey = QStringLiteral("preventUsbSleep");       // default off

    // At start: only the switches that are on cause a call.
    static QCoro::Task<> applyAtStart();
    // The user flipped a switch: stores it and calls the service.
    static QCoro::Task<> setPreventSystemSleep(bool on);
    static QCoro::Task<> setPreventUsbSleep(bool on);
};

} // namespace merovin
