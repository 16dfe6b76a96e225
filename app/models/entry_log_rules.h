#pragma once

#include "app/models/scan_event.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace merovin {

// How the admitted templates reach the entry log's scans window: at most one member is set.
struct TemplateClause {
    std::optional<QSet<QString>> clientTemplateIds; // filtered on the device
    std::optional<QStringList> templateIds;         // filtered by the server, 1 to 30 ids, sorted
    bool operator==(const TemplateClause&) const = default;
};

// The largest id list the server's "in" filter takes.
inline constexpr int kServerTemplateFilterLimit = 30;

// No ids (every template admitted): no filter; 1 to 30 ids: a server filter; 0 or more than 30: a device
// filter (an empty set admits no scan).
TemplateClause activityTemplateClause(const std::optional<QSet<QString>>& ids);

// One live window over scan_events.
struct EntryLogQuery {
    QStringList eventTypes;
    std::optional<QStringList> templateIds;
    std::optional<QSet<QString>> clientTemplateIds;

    // Whether a delivered event passes the device-side template filter.
    bool keeps(const ScanEvent& event) const;
};

// The scans window (template filter from the clause), then the platform visits window (no template filter).
std::vector<EntryLogQuery> entryLogQueries(const TemplateClause& clause);

// One answer of a window, or the merged answer of both.
struct EntryLogWindow {
    int docCount = 0;
    std::vector<ScanEvent> events; // newest first
    bool fromCache = false;
};

// The two latest answers as one newest-first list, complete down to the newest oldest event of the full
// windows: kept scans and visits without repeat reads, at most `limit`, equal times by id descending.
EntryLogWindow mergeEntryLogWindows(const EntryLogWindow& scans, const EntryLogWindow& visits,
                                    const EntryLogQuery& scansQuery, int limit);

// A refused platform read within 5 s of an admitted visit of the same platform at the same door (the
// terminal when both have one, else the location) repeats it and is left out; everything else stays.
std::vector<ScanEvent> withoutRepeatReads(const std::vector<ScanEvent>& events);
inline constexpr qint64 kRepeatReadWindowMs = 5000;

// The names of the admitted templates of a subscription: "*" for all, else the sorted ids joined by ",".
QString entryLogScopeKey(const std::optional<QSet<QString>>& ids);

} // namespace merovin
