/*
 * Counts how often each key was recorded and decides from the count how much of that occurrence to
 * log.
 */
#include "app/services/crash_log_throttle.h"

namespace merovin {

CrashLogThrottle::CrashLogThrottle(int fullReports, int keyLimit) : fullReports_(fullReports), keyLimit_(keyLimit)
{
}

CrashLogDecision CrashLogThrottle::record(const QString& key)
{
    if (!counts_.contains(key) && counts_.size() >= keyLimit_) {
        // Forgets all counts, not just one, so messages seen before are logged in full again.
        counts_.clear();
    }
    const int count = counts_.value(key, 0) + 1;
    counts_.insert(key, count);
    if (count <= fullReports_) {
        return {count, CrashLogLevel::full};
    }
    int stripped = count;
    // Strips trailing zeros to find powers of ten: 100 ends at 1, 20 at 2, and 15 stays 15.
    while (stripped > 9 && stripped % 10 == 0) {
        stripped /= 10;
    }
    return {count, stripped == 1 ? CrashLogLevel::countOnly : CrashLogLevel::skip};
}

} // namespace merovin
