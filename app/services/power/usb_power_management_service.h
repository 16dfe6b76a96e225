#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace merovin {

class Preferences;

// What one run of a program gave.
struct CommandOutcome {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Switches USB selective suspend of the active power scheme off with powercfg while "preventUsbSleep" is on,
// after saving the values it had (kept across runs until a successful restore), and puts them back. Every
// powercfg job runs through one queue, so a restore never overlaps a disable. Where the system has no such
// setting (Linux) it only logs that it is unavailable. Reports through the application log; never throws.
class UsbPowerManagementService {
public:
    using Runner = std::function<QCoro::Task<CommandOutcome>(QString program, QStringList arguments)>;

    static inline const QString kSubgroup = QStringLiteral("2a737441-1930-4402-8d77-b2bebba308a3");
    static inline const QString kSetting = QStringLiteral("48e6b7a6-50f5-4782-a5d4-53bb8f07e226");
    static inline const QString kPrevAcKey = QStringLiteral("usbSelectiveSuspendPrevAc");
    static inline const QString kPrevDcKey = QStringLiteral("usbSelectiveSuspendPrevDc");

    static QCoro::Task<> disableUsbSelectiveSuspend();
    static QCoro::Task<> enableUsbSelectiveSuspend();
    // At the end of the run: restores the values when this run disabled the suspend.
    static QCoro::Task<> restoreOnExit();
    // The (AC, DC) values of a powercfg /query output: the last two ": 0x<hex>" lines.
    static std::optional<std::pair<qint64, qint64>> parseCurrentValues(const QString& output);

    static bool disabledThisRun();
    // Tests: the program runner, whether the system has the setting, and the preferences store.
    static void setRunnerForTesting(Runner runner);
    static void setSupportedForTesting(std::optional<bool> supported);
    static void setPreferencesForTesting(std::shared_ptr<Preferences> preferences);
};

} // namespace merovin
