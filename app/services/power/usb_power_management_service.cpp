#include "app/services/power/usb_power_management_service.h"

#include "app/log/log_categories.h"
#include "app/utils/exception_text.h"
#include "platform/async/completion.h"
#include "platform/async/task_scope.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/preferences_store.h"
#include "platform/process/run_process.h"

#include <QDebug>
#include <QRegularExpression>

namespace merovin {

namespace {

QCoro::Task<CommandOutcome> runSystemProgram(QString program, QStringList arguments)
{
    QCoro::Task<ProcessRunResult> running = runProcess(program, arguments);
    const ProcessRunResult result = co_await std::move(running);
    co_return CommandOutcome{result.started && !result.timedOut && !result.crashed ? result.exitCode : -1,
                             result.standardOutput,
                             result.standardError.isEmpty() ? result.errorString : result.standardError};
}

struct UsbState {
    UsbPowerManagementService::Runner runner = runSystemProgram;
    std::optional<bool> supported;
    std::shared_ptr<Preferences> preferences;
    bool disabledThisRun = false;
    std::optional<Completion<void>> tail; // the last queued job
};

UsbState& state()
{
    static UsbState shared;
    return shared;
}

bool supported()
{
    if (state().supported) {
        return *state().supported;
    }
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

std::shared_ptr<Preferences> preferences()
{
    return state().preferences ? state().preferences : PreferencesStore::openNow();
}

void log(const QString& message)
{
    qCInfo(lcUsbPower).noquote() << message;
}

QStringList settingArguments(const QString& command)
{
    return {command, QStringLiteral("SCHEME_CURRENT"), UsbPowerManagementService::kSubgroup,
            UsbPowerManagementService::kSetting};
}

QCoro::Task<bool> saveCurrentValuesOnce()
{
    auto store = preferences();
    if (store->contains(UsbPowerManagementService::kPrevAcKey) ||
        store->contains(UsbPowerManagementService::kPrevDcKey)) {
        co_return true;
    }
    const CommandOutcome query = co_await state().runner(QStringLiteral("powercfg"), settingArguments("/query"));
    if (query.exitCode != 0) {
        log(QStringLiteral("powercfg /query exited %1: ").arg(query.exitCode) + query.standardError);
        co_return false;
    }
    const auto values = UsbPowerManagementService::parseCurrentValues(query.standardOutput);
    if (!values) {
        log(QStringLiteral("powercfg /query: no current values found"));
        co_return false;
    }
    co_await store->setInt(UsbPowerManagementService::kPrevAcKey, values->first);
    co_await store->setInt(UsbPowerManagementService::kPrevDcKey, values->second);
    co_return true;
}

QCoro::Task<bool> apply(qint64 ac, qint64 dc)
{
    QStringList acCommand = settingArguments(QStringLiteral("/setacvalueindex"));
    acCommand << QString::number(ac);
    QStringList dcCommand = settingArguments(QStringLiteral("/setdcvalueindex"));
    dcCommand << QString::number(dc);
    const QList<QStringList> commands{
        acCommand, dcCommand, {QStringLiteral("/setactive"), QStringLiteral("SCHEME_CURRENT")}};
    for (const QStringList& arguments : commands) {
        const CommandOutcome outcome = co_await state().runner(QStringLiteral("powercfg"), arguments);
        if (outcome.exitCode != 0) {
            log(QStringLiteral("powercfg ") + arguments.front() + QStringLiteral(" exited %1: ").arg(outcome.exitCode) +
                outcome.standardOutput.trimmed() + QLatin1Char(' ') + outcome.standardError.trimmed());
            co_return false;
        }
    }
    co_return true;
}

QCoro::Task<> disableNow()
{
    try {
        const bool saved = co_await saveCurrentValuesOnce();
        if (!saved) {
            state().disabledThisRun = false;
            log(QStringLiteral("Not disabling USB selective suspend: the current values could not be read, so they "
                               "could not be restored later"));
            co_return;
        }
        const bool applied = co_await apply(0, 0);
        state().disabledThisRun = applied;
        log(applied ? QStringLiteral("USB selective suspend disabled")
                    : QStringLiteral("Could not disable USB selective suspend"));
    } catch (...) {
        state().disabledThisRun = false;
        if (isCancellation(std::current_exception())) {
            throw;
        }
        log(QStringLiteral("Error disabling USB selective suspend: ") + exceptionText(std::current_exception()));
    }
}

QCoro::Task<> enableNow()
{
    try {
        auto store = preferences();
        const auto ac = store->getInt(UsbPowerManagementService::kPrevAcKey);
        const auto dc = store->getInt(UsbPowerManagementService::kPrevDcKey);
        if (!ac && !dc && !state().disabledThisRun) {
            co_return;
        }
        const bool applied = co_await apply(ac.value_or(1), dc.value_or(1));
        if (applied) {
            co_await store->remove(UsbPowerManagementService::kPrevAcKey);
            co_await store->remove(UsbPowerManagementService::kPrevDcKey);
            state().disabledThisRun = false;
            log(QStringLiteral("USB selective suspend restored"));
        } else {
            log(QStringLiteral("Could not restore USB selective suspend"));
        }
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        log(QStringLiteral("Error enabling USB selective suspend: ") + exceptionText(std::current_exception()));
    }
}

// Runs `job` after every job queued before it, in the application's scope: a caller that goes ends only its own
// wait, and the queue goes on.
QCoro::Task<> queued(std::function<QCoro::Task<>()> job)
{
    auto step = [job]() -> QCoro::Task<> {
        const std::optional<Completion<void>> previous = state().tail;
        Completion<void> mine;
        state().tail = mine;
        if (previous) {
            co_await previous->wait();
        }
        try {
            co_await job();
        } catch (...) {
            if (isCancellation(std::current_exception())) {
                mine.complete(); // the queue goes on
                throw;
            }
        }
        mine.complete();
    };
    QCoro::Task<> running = TaskScope::application().run(std::move(step));
    co_await std::move(running);
}

} // namespace

std::optional<std::pair<qint64, qint64>> UsbPowerManagementService::parseCurrentValues(const QString& output)
{
    static const QRegularExpression valueLine(QStringLiteral(":\\s*0x([0-9a-fA-F]+)\\s*$"));
    QList<qint64> values;
    for (const QString& line : output.split(QRegularExpression(QStringLiteral("\\r?\\n")))) {
        const auto match = valueLine.match(line);
        if (match.hasMatch()) {
            bool ok = false;
            const qint64 value = match.captured(1).toLongLong(&ok, 16);
            if (ok) {
                values << value;
            }
        }
    }
    if (values.size() < 2) {
        return std::nullopt;
    }
    return std::make_pair(values.at(values.size() - 2), values.last());
}

QCoro::Task<> UsbPowerManagementService::disableUsbSelectiveSuspend()
{
    if (!supported()) {
        log(QStringLiteral("USB selective suspend is not available on this system"));
        co_return;
    }
    co_await queued(disableNow);
}

QCoro::Task<> UsbPowerManagementService::enableUsbSelectiveSuspend()
{
    if (!supported()) {
        co_return;
    }
    co_await queued(enableNow);
}

QCoro::Task<> UsbPowerManagementService::restoreOnExit()
{
    if (!supported() || !state().disabledThisRun) {
        co_return;
    }
    co_await queued(enableNow);
}

bool UsbPowerManagementService::disabledThisRun()
{
    return state().disabledThisRun;
}

void UsbPowerManagementService::setRunnerForTesting(Runner runner)
{
    state().runner = runner ? std::move(runner) : Runner(runSystemProgram);
    state().disabledThisRun = false;
    state().tail.reset();
}

void UsbPowerManagementService::setSupportedForTesting(std::optional<bool> value)
{
    state().supported = value;
}

void UsbPowerManagementService::setPreferencesForTesting(std::shared_ptr<Preferences> value)
{
    state().preferences = std::move(value);
}

} // namespace merovin
