/*
 * Remembers the last answer of both windows and merges them again each time either one arrives.
 */
#include "app/models/entry_log_combiner.h"

namespace merovin {

std::optional<EntryLogWindow> EntryLogCombiner::takeScans(EntryLogWindow answer)
{
    scans_ = std::move(answer);
    return emission();
}

std::optional<EntryLogWindow> EntryLogCombiner::takeVisits(EntryLogWindow answer)
{
    visits_ = std::move(answer);
    return emission();
}

std::optional<EntryLogWindow> EntryLogCombiner::emission() const
{
    if (!scans_ && !visits_) {
        return std::nullopt;
    }
    const EntryLogWindow silent{0, {}, true};
    EntryLogWindow merged =
        mergeEntryLogWindows(scans_.value_or(silent), visits_.value_or(silent), scansQuery_, limit_);
    // An empty merge is held back while one window is silent, as the other may still bring events;
    // once both have answered it is emitted.
    if ((!scans_ || !visits_) && merged.events.empty()) {
        return std::nullopt;
    }
    return merged;
}

} // namespace merovin
