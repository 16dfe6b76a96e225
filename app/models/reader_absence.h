#pragma once

#include <QtGlobal>
#include <optional>

namespace merovin {

// A reader is expected at this desk when one was connected in this run or in the last 14 days.
bool readerExpectedHere(bool seenHereThisRun, std::optional<qint64> lastConnectedAt, qint64 now);

// Whether the expected reader has been missing for the 20 s grace. Times are epoch ms.
class ReaderAbsenceTracker {
public:
    static constexpr qint64 kGraceMs = 20'000;
    static constexpr qint64 kExpectedWindowMs = 14LL * 24 * 3600 * 1000;

    bool update(bool missing, bool expected, qint64 now);
    // The time left until the grace ends, when positive and a reader is expected.
    std::optional<qint64> recheckIn(qint64 now, bool expected) const;
    std::optional<qint64> missingSince() const { return missingSince_; }

private:
    std::optional<qint64> missingSince_;
};

} // namespace merovin
