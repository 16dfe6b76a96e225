#pragma once

#include "app/models/entry_log_rules.h"

#include <optional>

namespace merovin {

// The latest answer of each window of the entry log and what to emit when one of them arrives: nothing
// before any answer; with one window still silent, the merge over an empty stand-in when it holds events;
// with both, every merge.
class EntryLogCombiner {
public:
    EntryLogCombiner(EntryLogQuery scansQuery, int limit) : scansQuery_(std::move(scansQuery)), limit_(limit) {}

    std::optional<EntryLogWindow> takeScans(EntryLogWindow answer);
    std::optional<EntryLogWindow> takeVisits(EntryLogWindow answer);

private:
    std::optional<EntryLogWindow> emission() const;

    EntryLogQuery scansQuery_;
    int limit_;
    std::optional<EntryLogWindow> scans_;
    std::optional<EntryLogWindow> visits_;
};

} // namespace merovin
