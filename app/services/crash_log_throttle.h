#pragma once

#include <QHash>
#include <QString>

namespace merovin {

enum class CrashLogLevel { full, countOnly, skip };

struct CrashLogDecision {
    int count = 0;
    CrashLogLevel level = CrashLogLevel::skip;
};

// Keeps a repeating error from flooding the logs: the first reports of a message in full, then one count
// line at 10, 100, 1,000 and so on. At most `keyLimit` messages are counted at a time.
class CrashLogThrottle {
public:
    static constexpr int kFullReports = 3;
    static constexpr int kKeyLimit = 200;

    explicit CrashLogThrottle(int fullReports = kFullReports, int keyLimit = kKeyLimit);

    CrashLogDecision record(const QString& key);
    int fullReports() const { return fullReports_; }

private:
    int fullReports_;
    int keyLimit_;
    QHash<QString, int> counts_;
};

} // namespace merovin
