#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

namespace merovin {

// How a child process ended.
struct ProcessExit {
    int exitCode = -1; // -1 when it crashed or was killed
    bool crashed = false;
};

// The longest line a child's stream may send; a longer one is refused.
inline constexpr qsizetype kChildLineLimit = 1024 * 1024;

// A child process with piped standard streams, started without a shell. Standard output and standard
// error arrive as UTF-8 lines (without the line end); a last line without a line end arrives when the
// stream closes. A line over kChildLineLimit bytes is dropped up to its end and reported by lineRefused.
class ChildProcess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ChildProcess() override = default;

    // Starts `program` with `arguments` passed as they are, in `workingDirectory` (empty: the current
    // folder). True once it runs; false when it could not be started (see errorString()).
    virtual QCoro::Task<bool> start(const QString& program, const QStringList& arguments,
                                    const QString& workingDirectory = {}) = 0;

    virtual bool isRunning() const = 0;
    // The process id while running (0 otherwise).
    virtual qint64 processId() const = 0;

    // Queues `line` and a line feed on the child's standard input; false when it is not running.
    virtual bool writeLine(const QString& line) = 0;
    // Waits until everything queued reached the child; false on time-out or when it is not running.
    virtual QCoro::Task<bool> flush(qint64 timeoutMs) = 0;
    // Asks the child and the processes it started to end (SIGTERM to its process group on Unix).
    virtual void terminate() = 0;
    // Ends the child and the processes it started at once, also those left after the child exited.
    virtual void kill() = 0;
    // Blocks until the child and what it started have ended: asks, waits up to `graceMs`, then kills. For when
    // the event loop no longer runs (the application's exit); true once the child is seen to end.
    virtual bool endNow(int graceMs) = 0;
    // Waits for the end; false on time-out.
    virtual QCoro::Task<bool> waitForExit(qint64 timeoutMs) = 0;

    virtual QString errorString() const = 0;

signals:
    void standardOutputLine(const QString& line);
    void standardErrorLine(const QString& line);
    void standardOutputClosed();
    void standardErrorClosed();
    void lineRefused(bool standardError);
    void exited(merovin::ProcessExit exit);
};

} // namespace merovin

Q_DECLARE_METATYPE(merovin::ProcessExit)
