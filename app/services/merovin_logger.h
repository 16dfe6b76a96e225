#pragma once

#include <QString>
#include <QStringList>

namespace merovin {

// The main log, merovin.log in the log folder: lines are queued without waiting and written in order
// on the next turns of the event loop. Rotated at every start and whenever it passes the size limit,
// keeping two older files. One state for the whole process; UI thread only.
class MerovinLogger {
public:
    static constexpr qint64 kDefaultRollOverLimit = 5'242'880;

    // Opens the log with the header line and the preamble, and routes the tagged logging areas into it
    // (log_message_handler.h); never fails towards the caller.
    static void init(const QStringList& preamble);
    // Queues "[<timestamp>] <message>"; does nothing before init. Never waits, never fails.
    static void log(const QString& message);
    // Queues a finished line unchanged.
    static void enqueue(const QString& line);

    static bool isOpen();

    // Writes every queued line now.
    static void flush();

    // Tests: the size at which the file rolls over, and a fresh closed state.
    static void setRollOverLimitForTesting(qint64 limit);
    static void resetForTesting();
};

} // namespace merovin
