#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace merovin {

struct ProcessRunOptions {
    QString workingDirectory;  // empty: the current folder
    qint64 timeoutMs = 30'000; // the child is killed when it runs longer
    QByteArray standardInput;  // written to the child, then its input is closed
};

// What a finished command gave.
struct ProcessRunResult {
    bool started = false;
    bool timedOut = false;
    bool crashed = false;
    int exitCode = -1;
    QString standardOutput; // decoded as UTF-8
    QString standardError;
    QString errorString; // why it could not be started, when it could not

    bool succeeded() const { return started && !timedOut && !crashed && exitCode == 0; }
};

// Runs `program` with `arguments` as they are (no shell), waits for its end within the time limit and
// collects both output streams.
QCoro::Task<ProcessRunResult> runProcess(const QString& program, const QStringList& arguments,
                                         ProcessRunOptions options = {});

// Starts `program` detached from this process (it outlives us), without a shell. Gives its process id, or
// none with `errorString` set when it could not be started.
std::optional<qint64> startDetachedProcess(const QString& program, const QStringList& arguments,
                                           const QString& workingDirectory = {}, QString* errorString = nullptr);

} // namespace merovin
