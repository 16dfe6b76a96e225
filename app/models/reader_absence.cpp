/*
 * Measures how long a reader has been missing from one stored start time, which update sets and
 * clears and recheckIn only reads.
 */
#include "app/models/reader_absence.h"

namespace merovin {

bool readerExpectedHere(bool seenHereThisRun, std::optional<qint64> lastConnectedAt, qint64 now)
{
    return seenHereThisRun || (lastConnectedAt && now - *lastConnectedAt <= ReaderAbsenceTracker::kExpectedWindowMs);
}

bool ReaderAbsenceTracker::update(bool missing, bool expected, qint64 now)
{
    if (!missing) {
        missingSince_.reset();
        return false;
    }
    // Later missing updates keep the first time; overwriting it on each call would start the grace
    // afresh.
    if (!missingSince_) {
        missingSince_ = now;
    }
    return expected && now - *missingSince_ >= kGraceMs;
}

std::optional<qint64> ReaderAbsenceTracker::recheckIn(qint64 now, bool expected) const
{
    if (!missingSince_ || !expected) {
        return std::nullopt;
    }
    const qint64 left = *missingSince_ + kGraceMs - now;
    return left > 0 ? std::optional<qint64>(left) : std::nullopt;
}

} // namespace merovin
