#include "platform/process/run_process.h"

#include "platform/async/completion.h"
#include "platform/async/with_timeout.h"
#include "platform/process/discard_process.h"

#include <QProcess>
#include <memory>

namespace merovin {

namespace {

// How long a killed child is given to be reaped.
constexpr qint64 kKilledExitWaitMs = 3000;

} // namespace

QCoro::Task<ProcessRunResult> runProcess(const QString& program, const QStringList& arguments,
                                         ProcessRunOptions options)
{
    ProcessRunResult result;
    Completion<bool> started;
    Completion<bool> finished;
    // Declared after the completions so that it goes first, while the handlers' targets still exist.
    auto process = std::make_unique<QProcess>();
    if (!options.workingDirectory.isEmpty()) {
        process->setWorkingDirectory(options.workingDirectory);
    }
    // Queued, so that the coroutine never resumes inside QProcess's own signal handlers.
    auto later = [&process](Completion<bool> completion, bool value) {
        QMetaObject::invokeMethod(
            process.get(), [completion, value]() mutable { completion.complete(value); }, Qt::QueuedConnection);
    };
    QObject::connect(process.get(), &QProcess::started, [&] { later(started, true); });
    QObject::connect(process.get(), &QProcess::errorOccurred, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            later(started, false);
        }
    });
    QObject::connect(process.get(), &QProcess::finished, [&] { later(finished, true); });

    process->start(program, arguments, QIODevice::ReadWrite);
    const bool didStart = co_await started.wait();
    if (!didStart) {
        result.errorString = process->errorString();
        co_return result;
    }
    result.started = true;
    if (!options.standardInput.isEmpty()) {
        process->write(options.standardInput);
    }
    process->closeWriteChannel();

    try {
        co_await withTimeout(finished.wait(), options.timeoutMs);
    } catch (const TimeoutError&) {
        result.timedOut = true;
    }
    if (result.timedOut) {
        process->kill();
        try {
            co_await withTimeout(finished.wait(), kKilledExitWaitMs);
        } catch (const TimeoutError&) {
        }
        // End the abandoned waits so that their coroutine frames are released.
        finished.complete(false);
    }
    result.standardOutput = QString::fromUtf8(process->readAllStandardOutput());
    result.standardError = QString::fromUtf8(process->readAllStandardError());
    if (process->state() != QProcess::NotRunning) {
        // Still not gone after the kill: let it end on its own rather than block in its destructor.
        discardProcess(process.release());
        co_return result;
    }
    if (!result.timedOut) {
        result.crashed = process->exitStatus() != QProcess::NormalExit;
        result.exitCode = result.crashed ? -1 : process->exitCode();
    }
    co_return result;
}

std::optional<qint64> startDetachedProcess(const QString& program, const QStringList& arguments,
                                           const QString& workingDirectory, QString* errorString)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty()) {
        process.setWorkingDirectory(workingDirectory);
    }
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        if (errorString) {
            *errorString = process.errorString();
        }
        return std::nullopt;
    }
    return pid;
}

} // namespace merovin
