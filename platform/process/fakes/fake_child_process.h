#pragma once

#include "platform/async/completion.h"
#include "platform/process/child_process.h"

#include <QStringList>

namespace merovin {

// A child process driven by the test: it records what was started and written, and the test makes it
// print lines, exit or refuse to start.
class FakeChildProcess final : public ChildProcess {
    Q_OBJECT
public:
    using ChildProcess::ChildProcess;
    ~FakeChildProcess() override;

    QCoro::Task<bool> start(const QString& program, const QStringList& arguments,
                            const QString& workingDirectory = {}) override;
    bool isRunning() const override { return running_; }
    qint64 processId() const override { return running_ ? pid_ : 0; }
    bool writeLine(const QString& line) override;
    QCoro::Task<bool> flush(qint64 timeoutMs) override;
    void terminate() override;
    void kill() override;
    bool endNow(int graceMs) override;
    QCoro::Task<bool> waitForExit(qint64 timeoutMs) override;
    QString errorString() const override { return errorString_; }

    // Test controls.
    void setStartFails(const QString& error) { startError_ = error; }
    void setProcessId(qint64 pid) { pid_ = pid; }
    void setFlushSucceeds(bool ok) { flushSucceeds_ = ok; }
    // A child that survives kill() (as a frozen one may for a while).
    void setIgnoresKill(bool ignores) { ignoresKill_ = ignores; }
    // A child that ignores terminate() (SIGTERM) and ends only when killed.
    void setIgnoresTerminate(bool ignores) { ignoresTerminate_ = ignores; }
    void printLine(const QString& line) { emit standardOutputLine(line); }
    void printErrorLine(const QString& line) { emit standardErrorLine(line); }
    void exitWith(int code, bool crashed = false);

    QString program;
    QStringList arguments;
    QString workingDirectory;
    QStringList writtenLines;
    int startCount = 0;
    int killCount = 0;
    int terminateCount = 0;
    int endNowCount = 0;

private:
    bool running_ = false;
    qint64 pid_ = 4242;
    bool flushSucceeds_ = true;
    bool ignoresKill_ = false;
    bool ignoresTerminate_ = false;
    Completion<bool> exit_;
    QString startError_;
    QString errorString_;
};

} // namespace merovin
