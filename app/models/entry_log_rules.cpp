/*
 * Plans the two live windows of the entry log, reader scans and platform visits, and merges their
 * answers into one list. A TemplateClause made from the admitted ids feeds entryLogQueries, and
 * the scans query goes back into mergeEntryLogWindows for device-side filtering. The functions
 * share no state, so a merge depends on its arguments alone.
 */
#include "app/models/entry_log_rules.h"

#include "app/models/entry_platform.h"

#include <algorithm>
#include <cstdlib>

namespace merovin {

namespace {

// QSet has no defined iteration order, so sorting gives equal sets the same clause and the same
// scope key.
QStringList sortedIds(const QSet<QString>& ids)
{
    QStringList list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    return list;
}

bool isAdmittedVisit(const ScanEvent& event)
{
    return event.isValid && EntryPlatform::of(event) != nullptr;
}

bool sameDoor(const ScanEvent& a, const ScanEvent& b)
{
    // Terminals decide only when both events name one, so two terminals of one location are
    // different doors.
    if (a.terminalId && b.terminalId) {
        return *a.terminalId == *b.terminalId;
    }
    return a.locationId == b.locationId;
}

bool repeats(const ScanEvent& refused, const ScanEvent& admitted)
{
    // The gap counts in both directions and includes the limit: a refusal at 10000 matches visits
    // from 5000 to 15000.
    return admitted.eventType == refused.eventType && sameDoor(refused, admitted) &&
           std::llabs(refused.scanTime - admitted.scanTime) <= kRepeatReadWindowMs;
}

} // namespace

TemplateClause activityTemplateClause(const std::optional<QSet<QString>>& ids)
{
    if (!ids) {
        return {};
    }
    // Thirty ids still go to the server, 31 are filtered on the device. The empty set must stay
    // set, since an absent one would let every scan through.
    if (ids->isEmpty() || ids->size() > kServerTemplateFilterLimit) {
        return {*ids, std::nullopt};
    }
    return {std::nullopt, sortedIds(*ids)};
}

bool EntryLogQuery::keeps(const ScanEvent& event) const
{
    return !clientTemplateIds || clientTemplateIds->contains(event.templateId);
}

std::vector<EntryLogQuery> entryLogQueries(const TemplateClause& clause)
{
    return {
        {QStringList{QStringLiteral("scan")}, clause.templateIds, clause.clientTemplateIds},
        {EntryPlatform::eventTypes(), std::nullopt, std::nullopt},
    };
}

std::vector<ScanEvent> withoutRepeatReads(const std::vector<ScanEvent>& events)
{
    // The pointers refer into `events`, which stays unchanged during the call.
    std::vector<const ScanEvent*> admitted;
    for (const ScanEvent& event : events) {
        if (isAdmittedVisit(event)) {
            admitted.push_back(&event);
        }
    }
    if (admitted.empty()) {
        return events;
    }
    std::vector<ScanEvent> kept;
    kept.reserve(events.size());
    for (const ScanEvent& event : events) {
        const bool refusedRead = !event.isValid && EntryPlatform::of(event) != nullptr;
        const bool repeat = refusedRead && std::any_of(admitted.begin(), admitted.end(),
                                                       [&](const ScanEvent* visit) { return repeats(event, *visit); });
        if (!repeat) {
            kept.push_back(event);
        }
    }
    return kept;
}

EntryLogWindow mergeEntryLogWindows(const EntryLogWindow& scans, const EntryLogWindow& visits,
                                    const EntryLogQuery& scansQuery, int limit)
{
    // A full window may have older events it did not deliver, so the merged list must stop at its
    // oldest one. With scans full down to 100 and visits full down to 400, the cutoff is 400. It
    // is taken from the delivered events, before filtering shrinks them.
    std::optional<qint64> cutoff;
    for (const EntryLogWindow* window : {&scans, &visits}) {
        if (window->docCount >= limit && !window->events.empty()) {
            const auto oldest =
                std::min_element(window->events.begin(), window->events.end(),
                                 [](const ScanEvent& a, const ScanEvent& b) { return a.scanTime < b.scanTime; });
            cutoff = std::max(cutoff.value_or(oldest->scanTime), oldest->scanTime);
        }
    }
    std::vector<ScanEvent> candidates;
    for (const ScanEvent& event : scans.events) {
        if (scansQuery.keeps(event)) {
            candidates.push_back(event);
        }
    }
    for (ScanEvent& event : withoutRepeatReads(visits.events)) {
        candidates.push_back(std::move(event));
    }
    if (cutoff) {
        std::erase_if(candidates, [&](const ScanEvent& event) { return event.scanTime < *cutoff; });
    }
    // Ordering equal times by id makes the result independent of which window an event came from.
    // The cut to `limit` has to follow, so that it drops the oldest.
    std::stable_sort(candidates.begin(), candidates.end(), [](const ScanEvent& a, const ScanEvent& b) {
        if (a.scanTime != b.scanTime) {
            return a.scanTime > b.scanTime;
        }
        return a.id > b.id;
    });
    if (limit >= 0 && candidates.size() > static_cast<std::size_t>(limit)) {
        candidates.resize(static_cast<std::size_t>(limit));
    }
    // The count is of delivered documents and can exceed the number of merged events.
    return {scans.docCount + visits.docCount, std::move(candidates), scans.fromCache || visits.fromCache};
}

QString entryLogScopeKey(const std::optional<QSet<QString>>& ids)
{
    return ids ? sortedIds(*ids).join(QLatin1Char(',')) : QStringLiteral("*");
}

} // namespace merovin
