/*
 * Queues log lines in memory and writes them to one file from a zero-delay timer, starting a new
 * file when the size limit is passed. A line goes from log or enqueue into the queue, and drain
 * writes it, counts it and calls rollOver when needed. All functions share one LoggerState without
 * a lock, so they belong on one thread. init has to run first: until it opens the queue, lines are
 * dropped.
 */
#include "app/services/merovin_logger.h"
#include "platform/files/owner_only.h"

#include "app/log/log_categories.h"
#include "app/log/log_format.h"
#include "app/services/crash_signal_line.h"
#include "app/services/log_directory.h"
#include "app/services/log_message_handler.h"
#include "app/services/log_rotation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <memory>

namespace merovin {

namespace {

const QString kLogName = QStringLiteral("merovin.log");

// `queueOpen` and `sink` are independent: when the file could not be opened, lines are still
// accepted and drain discards them. `suppressed` has the same effect after a failed roll-over,
// until init clears it.
struct LoggerState {
    QString logFile;
    std::unique_ptr<QFile> sink;
    bool queueOpen = false;
    std::deque<QString> queue;
    bool drainScheduled = false;
    qint64 written = 0;
    bool suppressed = false;
    QStringList preamble;
    qint64 rollOverLimit = MerovinLogger::kDefaultRollOverLimit;
    bool quitHookInstalled = false;
};

// Built on first use, so it does not depend on the order in which static objects of other units
// are initialised.
LoggerState& state()
{
    static LoggerState s;
    return s;
}

// `sink` is replaced only after a successful open; on failure it keeps what it held.
bool openSink(bool truncate)
{
    LoggerState& s = state();
    auto file = std::make_unique<QFile>(s.logFile);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append);
    // Owner-only from its creation on, like the cache.
    if (!file->open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    s.sink = std::move(file);
    return true;
}

// Does not add to `written`, so the lines rollOver writes directly cannot set off another
// roll-over.
void writeRaw(const QString& line)
{
    LoggerState& s = state();
    if (!s.sink) {
        return;
    }
    s.sink->write((line + QLatin1Char('\n')).toUtf8());
}

QString stamped(const QString& message)
{
    return QLatin1Char('[') + log_format::timestampNow() + QStringLiteral("] ") + message;
}

// The logger's own lines, behind lcLogger's tag; written in place, never through the message handler.
QString ownLine(const QString& message)
{
    return stamped(mainLogMessage(lcLogger(), message));
}

void rollOver()
{
    LoggerState& s = state();
    if (s.logFile.isEmpty() || !s.sink) {
        return;
    }
    const QString name1 = QFileInfo(log_rotation::rotatedLogPath(s.logFile, 1)).fileName();
    // The texts name the production limit also when a test set a smaller one.
    const QString megabytes = QStringLiteral("5");
    writeRaw(ownLine(megabytes + QStringLiteral(" MB reached — continuing in a new ") + kLogName +
                     QStringLiteral(" (this one becomes ") + name1 + QLatin1Char(')')));
    std::unique_ptr<QFile> old = std::move(s.sink);
    // The old file must be closed before it is renamed, which Windows refuses for a file held
    // open. If the flush fails, the reset below still closes it through the destructor.
    if (old->flush()) {
        old->close();
    }
    old.reset();
    if (log_rotation::rotateLogFile(s.logFile)) {
        if (!openSink(true)) {
            s.suppressed = true;
            return;
        }
        CrashSignalLine::setLogFile(s.logFile);
        s.written = 0;
        for (const QString& line : log_format::headerLines(QFileInfo(s.logFile).absolutePath(), s.preamble)) {
            writeRaw(line);
        }
        writeRaw(ownLine(QStringLiteral("continued from ") + name1));
    } else {
        // Reopened for appending, so the existing content stays and the closing notice follows it.
        openSink(false);
        writeRaw(ownLine(megabytes +
                         QStringLiteral(" MB reached and the file could not be rotated — further writes suppressed")));
        s.suppressed = true;
    }
}

void drain()
{
    LoggerState& s = state();
    // Cleared before the loop, so a line queued from now on can schedule a drain of its own.
    s.drainScheduled = false;
    while (!s.queue.empty()) {
        const QString line = std::move(s.queue.front());
        s.queue.pop_front();
        // Lines are taken off the queue even when they cannot be written, so it does not grow
        // while writing is suppressed.
        if (s.suppressed || !s.sink) {
            continue;
        }
        writeRaw(line);
        s.written += line.size() + 1;
        // The line that passes the limit stays in the old file, and the rest of the queue goes to
        // the new one. Reaching the limit exactly does not roll over.
        if (s.written > s.rollOverLimit) {
            rollOver();
        }
    }
    if (s.sink) {
        s.sink->flush();
    }
}

void scheduleDrain()
{
    LoggerState& s = state();
    // One timer serves a whole burst: a hundred lines queued in one turn are written by a single
    // drain.
    if (s.drainScheduled) {
        return;
    }
    auto* app = QCoreApplication::instance();
    // Without an application object there is no event loop to wait for, so the line is written at
    // once.
    if (app == nullptr) {
        drain();
        return;
    }
    s.drainScheduled = true;
    QTimer::singleShot(0, app, [] { drain(); });
}

} // namespace

void MerovinLogger::init(const QStringList& preamble)
{
    LoggerState& s = state();
    try {
        const auto folder = logDirectory();
        if (!folder) {
            return;
        }
        makeOwnerOnlyFolders(*folder);
        s.logFile = QDir(*folder).filePath(kLogName);
        s.preamble = preamble;
        s.suppressed = false;
        const bool rotated = log_rotation::rotateLogFile(s.logFile);
        // After a failed rotation the file is appended to rather than truncated, so the previous
        // run's lines survive. The count below then starts at its size: 2,000,000 bytes leave
        // 3,242,880 of the default limit.
        if (openSink(rotated)) {
            CrashSignalLine::setLogFile(s.logFile);
        }
        s.written = rotated ? 0 : std::max<qint64>(0, QFileInfo(s.logFile).size());
        s.queueOpen = true;
        installLogMessageHandler();
        // The connection is made once per process. resetForTesting leaves the flag set, so a
        // second init does not connect again.
        if (!s.quitHookInstalled && QCoreApplication::instance() != nullptr) {
            s.quitHookInstalled = true;
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { flush(); });
        }
        for (const QString& line : log_format::headerLines(*folder, s.preamble)) {
            enqueue(line);
        }
    } catch (...) {
        // Synchronous: logging never fails towards its caller.
    }
}

void MerovinLogger::log(const QString& message)
{
    if (!state().queueOpen) {
        return;
    }
    // Stamped when logged, not when written, so a delayed drain does not shift the time.
    enqueue(stamped(message));
}

void MerovinLogger::enqueue(const QString& line)
{
    LoggerState& s = state();
    if (!s.queueOpen) {
        return;
    }
    s.queue.push_back(line);
    scheduleDrain();
}

bool MerovinLogger::isOpen()
{
    return state().queueOpen;
}

void MerovinLogger::flush()
{
    drain();
}

void MerovinLogger::setRollOverLimitForTesting(qint64 limit)
{
    state().rollOverLimit = limit;
}

void MerovinLogger::resetForTesting()
{
    LoggerState& s = state();
    // Drained while the sink is still open, so pending lines reach the file before the state is
    // cleared.
    drain();
    CrashSignalLine::setLogFile({});
    s.sink.reset();
    s.logFile.clear();
    s.queueOpen = false;
    s.queue.clear();
    s.written = 0;
    s.suppressed = false;
    s.preamble.clear();
    s.rollOverLimit = kDefaultRollOverLimit;
}

} // namespace merovin
