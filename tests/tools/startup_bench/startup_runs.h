#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace merovin::bench {

// One start of a program, its time from the spawn to the awaited line, and every logged line's time.
struct StartRun {
    bool reached = false;
    double totalMs = 0;
    // Category and message of each line, in order, with its milliseconds after the spawn.
    std::vector<std::pair<QString, double>> lines;
    QString failure;
};

// The message pattern the started programs log with: the monotonic clock in milliseconds, the category,
// the message.
QString stampedMessagePattern();

// After a short pause for the previous start's exit to settle, starts `program` with `environment` (its log
// lines stamped as above), waits up to `timeoutMs` for a line whose message is `awaited`, and then, when
// `settled` is given, a little longer for that line (the end of the start-up's own work), then ends it and
// waits for its exit.
StartRun timeStart(const QString& program, const QProcessEnvironment& environment, const QString& awaited,
                   int timeoutMs, const QString& settled = {});

} // namespace merovin::bench
