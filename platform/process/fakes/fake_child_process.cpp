#include "platform/process/fakes/fake_child_process.h"

#include "platform/async/with_timeout.h"

namespace merovin {

QCoro::Task<bool> FakeChildProcess::start(const QString& program, const QStringList& arguments,
                                          const QString& workingDirectory)
{
    ++startCount;
    this->program = program;
    this->arguments = arguments;
    this->workingDirectory = workingDirectory;
    if (!startError_.isEmpty()) {
        errorString_ = startError_;
        co_return false;
    }
    running_ = true;
    exit_ = Completion<bool>();
    co_return true;
}

bool FakeChildProcess::writeLine(const QString& line)
{
    if (!running_) {
        return false;
    }
    writtenLines.append(line);
    return true;
}

FakeChildProcess::~FakeChildProcess()
{
    // A wait for the exit ends with the object.
    exit_.complete(false);
}

QCoro::Task<bool> FakeChildProcess::flush(qint64)
{
    co_return running_&& flushSucceeds_;
}

void FakeChildProcess::terminate()
{
    ++terminateCount;
    if (running_ && !ignoresTerminate_ && !ignoresKill_) {
        exitWith(-1, true);
    }
}

void FakeChildProcess::kill()
{
    ++killCount;
    if (running_ && !ignoresKill_) {
        exitWith(-1, true);
    }
}

bool FakeChildProcess::endNow(int graceMs)
{
    Q_UNUSED(graceMs)
    ++endNowCount;
    terminate();
    kill();
    return !running_;
}

QCoro::Task<bool> FakeChildProcess::waitForExit(qint64 timeoutMs)
{
    if (!running_) {
        co_return true;
    }
    auto exit = exit_;
    try {
        co_return co_await withTimeout(exit.wait(), timeoutMs);
    } catch (const TimeoutError&) {
        co_return false;
    }
}

void FakeChildProcess::exitWith(int code, bool crashed)
{
    running_ = false;
    emit standardOutputClosed();
    emit standardErrorClosed();
    emit exited(ProcessExit{crashed ? -1 : code, crashed});
    exit_.complete(true);
}

} // namespace merovin
