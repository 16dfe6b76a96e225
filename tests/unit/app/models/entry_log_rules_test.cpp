/*
 * Checks how the entry log is put together from two separately loaded windows, reader scans and
 * visits from partner platforms. A template filter is first turned into one query for each kind,
 * then the two answers are merged, cut and sorted, and refused repeat reads next to an admitted
 * visit are removed. EntryLogCombiner does the merging as answers arrive in either order. The
 * helpers below build events with a fixed template and times relative to kTen, so that expected
 * lists can be written as plain ids.
 */
#include "app/models/entry_log_combiner.h"
#include "app/models/entry_log_rules.h"
#include "app/models/entry_platform.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

constexpr qint64 kTen = 1'767'261'600'000; // an arbitrary 10:00
constexpr qint64 kMinute = 60'000;

ScanEvent event(const char* id, qint64 time, const char* type = "scan", bool valid = true)
{
    ScanEvent made;
    made.id = QString::fromLatin1(id);
    made.scanTime = time;
    made.eventType = QString::fromLatin1(type);
    made.isValid = valid;
    // The events start out with template t1; a test that needs another one sets it afterwards.
    made.templateId = QStringLiteral("t1");
    return made;
}

QStringList ids(const std::vector<ScanEvent>& events)
{
    QStringList list;
    for (const ScanEvent& e : events) {
        list << e.id;
    }
    return list;
}

// The numbers are padded to two digits, as in t00 and t30, so the ids sort as text in the same
// order as by number.
QSet<QString> numberedIds(int count)
{
    QSet<QString> set;
    for (int i = 0; i < count; ++i) {
        set.insert(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    return set;
}

// Neither template filter is set, so scans of any template pass.
const EntryLogQuery kAllScans{{QStringLiteral("scan")}, std::nullopt, std::nullopt};

} // namespace

TEST(EntryPlatformTable, FindsVisitsByTypeOnly)
{
    EXPECT_EQ(EntryPlatform::eventTypes(), (QStringList{"multisport_visit", "passsport_visit"}));
    ASSERT_TRUE(EntryPlatform::of(event("a", 0, "passsport_visit")));
    EXPECT_EQ(EntryPlatform::of(event("a", 0, "passsport_visit"))->name, "PassSport");
    EXPECT_EQ(EntryPlatform::of(event("a", 0, "multisport_visit"))->id, "multisport");
    // A type outside the table has no platform, which keeps reader scans and stamps apart from
    // visits.
    EXPECT_FALSE(EntryPlatform::of(event("a", 0, "scan")));
    EXPECT_FALSE(EntryPlatform::of(event("a", 0, "stamp")));
}

TEST(ActivityTemplateClause, ServerFilterUpToThirtyIdsElseOnTheDevice)
{
    EXPECT_EQ(activityTemplateClause(std::nullopt), TemplateClause{});

    // Thirty ids still go into the query. With one more, the whole set moves to clientTemplateIds
    // and templateIds stays unset, so the filter is applied in one place, not split between both.
    const TemplateClause thirty = activityTemplateClause(numberedIds(30));
    ASSERT_TRUE(thirty.templateIds);
    EXPECT_FALSE(thirty.clientTemplateIds);
    EXPECT_EQ(thirty.templateIds->size(), 30);
    // A QSet has no fixed order, so the ids must be sorted for equal sets to give equal clauses.
    EXPECT_TRUE(std::is_sorted(thirty.templateIds->begin(), thirty.templateIds->end()));

    const TemplateClause thirtyOne = activityTemplateClause(numberedIds(31));
    EXPECT_FALSE(thirtyOne.templateIds);
    EXPECT_EQ(thirtyOne.clientTemplateIds, numberedIds(31));

    // No admitted template: scans are all dropped on the device, visits carry no template filter.
    const std::vector<EntryLogQuery> none = entryLogQueries(activityTemplateClause(QSet<QString>{}));
    // Index 0 is the scan query and index 1 the visit query.
    EXPECT_FALSE(none[0].keeps(event("a", 0)));
    EXPECT_FALSE(none[1].clientTemplateIds);
    EXPECT_FALSE(none[1].templateIds);
    EXPECT_EQ(none[1].eventTypes, EntryPlatform::eventTypes());
    // The ids are sorted into the key for the same reason as in the clause; * means no
    // restriction.
    EXPECT_EQ(entryLogScopeKey(QSet<QString>{"b", "a"}), "a,b");
    EXPECT_EQ(entryLogScopeKey(std::nullopt), "*");
}

TEST(MergeEntryLogWindows, CutsAtTheNewestOldestEventOfTheFullWindows)
{
    // Scans full (limit 3) down to 10:00; visits not full: the 09:00 visit waits for a larger page.
    const EntryLogWindow scans{
        3, {event("s3", kTen + 30 * kMinute), event("s2", kTen + 20 * kMinute), event("s1", kTen)}, false};
    const EntryLogWindow visits{
        2,
        {event("v2", kTen + 60 * kMinute, "multisport_visit"), event("v1", kTen - 60 * kMinute, "multisport_visit")},
        false};
    // Scans older than 10:00 may still be unread, so v1 at 09:00 would leave a gap above it. Of
    // the other four events the limit keeps the three newest, and s1 at 10:00 is not among them.
    EXPECT_EQ(ids(mergeEntryLogWindows(scans, visits, kAllScans, 3).events), (QStringList{"v2", "s3", "s2"}));
    EXPECT_EQ(ids(mergeEntryLogWindows(scans, visits, kAllScans, 5).events).last(), "v1"); // no window full at 5

    // Both full: scans down to 10:00, visits down to 10:30; scans before 10:30 are held back.
    const EntryLogWindow fullScans{2, {event("s3", kTen + 40 * kMinute), event("s1", kTen)}, false};
    const EntryLogWindow fullVisits{
        2,
        {event("v3", kTen + 50 * kMinute, "passsport_visit"), event("v1", kTen + 30 * kMinute, "passsport_visit")},
        true};
    const EntryLogWindow both = mergeEntryLogWindows(fullScans, fullVisits, kAllScans, 2);
    // Visits between 10:00 and 10:30 may be unread, so s1 has to wait. Of the rest the limit of 2
    // keeps v3 at 10:50 and s3 at 10:40.
    EXPECT_EQ(ids(both.events), (QStringList{"v3", "s3"}));
    // The counts of both windows are added, 2 + 2, including events that were held back. One
    // cached window is enough to mark the result as cached.
    EXPECT_EQ(both.docCount, 4);
    EXPECT_TRUE(both.fromCache);

    // Neither full: nothing is cut, and at most the limit is kept.
    const EntryLogWindow open =
        mergeEntryLogWindows(EntryLogWindow{1, {event("s1", kTen)}, false},
                             EntryLogWindow{1, {event("v1", kTen - kMinute, "passsport_visit")}, false}, kAllScans, 2);
    EXPECT_EQ(ids(open.events), (QStringList{"s1", "v1"}));
    EXPECT_FALSE(open.fromCache);
}

TEST(MergeEntryLogWindows, OrdersEqualTimesByIdAndFiltersScansOnTheDevice)
{
    const EntryLogWindow scans{3, {event("a", kTen), event("c", kTen), event("b", kTen)}, false};
    // Ids break the tie in descending order, so the result does not depend on the order a, c, b in
    // which the events came.
    EXPECT_EQ(ids(mergeEntryLogWindows(scans, {}, kAllScans, 5).events), (QStringList{"c", "b", "a"}));

    EntryLogQuery onlyT2 = kAllScans;
    onlyT2.clientTemplateIds = QSet<QString>{"t2"};
    ScanEvent other = event("d", kTen + kMinute);
    other.templateId = "t2";
    const EntryLogWindow mixed{2, {other, event("a", kTen)}, false};
    // The event d carries t2 and passes; a still has t1 and is dropped, although the query brought
    // both.
    EXPECT_EQ(ids(mergeEntryLogWindows(mixed, {}, onlyT2, 5).events), (QStringList{"d"}));
}

TEST(WithoutRepeatReads, DropsARefusedReadOnlyNextToAnAdmittedVisitAtTheSameDoor)
{
    struct Case {
        const char* name;
        ScanEvent second;
        bool dropped;
    };
    ScanEvent admitted = event("ok", kTen, "multisport_visit", true);
    admitted.terminalId = "gate-1";
    admitted.locationId = "front";
    // afterMs counts from the admitted visit, so a negative value is a read before it.
    const auto refused = [&](qint64 afterMs, const char* type, std::optional<QString> terminal,
                             std::optional<QString> location) {
        ScanEvent read = event("no", kTen + afterMs, type, false);
        read.terminalId = terminal;
        read.locationId = location;
        return read;
    };
    // A refused read is a repeat only when platform, terminal and nearness in time all match; the
    // false rows each break one of these. The last row shows that the distance counts in both
    // directions.
    const Case cases[] = {
        {"3 s later, same terminal", refused(3000, "multisport_visit", "gate-1", "front"), true},
        {"6 s later, same terminal", refused(6000, "multisport_visit", "gate-1", "front"), false},
        {"another terminal", refused(3000, "multisport_visit", "gate-2", "front"), false},
        {"another platform", refused(3000, "passsport_visit", "gate-1", "front"), false},
        {"a refused reader scan", refused(1000, "scan", "gate-1", "front"), false},
        {"before the visit", refused(-2000, "multisport_visit", "gate-1", "front"), true},
    };
    for (const Case& c : cases) {
        const auto kept = withoutRepeatReads({admitted, c.second});
        EXPECT_EQ(kept.size(), c.dropped ? 1u : 2u) << c.name;
        EXPECT_EQ(kept.front().id, "ok") << c.name;
    }

    // Without terminals the location decides, two missing ones counting as the same.
    ScanEvent atFront = event("ok", kTen, "passsport_visit", true);
    atFront.locationId = "front";
    ScanEvent nowhere = event("ok", kTen, "passsport_visit", true);
    // The read copies the location of the visit, so only the time between them varies.
    const auto byLocation = [](ScanEvent visit, qint64 afterMs) {
        ScanEvent read = event("no", kTen + afterMs, "passsport_visit", false);
        read.locationId = visit.locationId;
        return withoutRepeatReads({visit, read}).size();
    };
    EXPECT_EQ(byLocation(atFront, 5000), 1u);
    // Five seconds is still a repeat, one millisecond more is a read of its own.
    EXPECT_EQ(byLocation(atFront, 5001), 2u);
    EXPECT_EQ(byLocation(nowhere, 5000), 1u);

    // Refused reads alone are kept as they are.
    const std::vector<ScanEvent> alone = {event("a", kTen, "multisport_visit", false), event("b", kTen, "scan", false)};
    EXPECT_EQ(ids(withoutRepeatReads(alone)), (QStringList{"a", "b"}));
}

TEST(EntryLogCombiner, WaitsForBothWindowsUnlessOneAlreadyHasEvents)
{
    // The limit of 25 is far above the events used here, so nothing is cut.
    EntryLogCombiner combiner(kAllScans, 25);
    // An empty list shown now would say that there are no entries while the visits may still bring
    // some.
    EXPECT_FALSE(combiner.takeScans(EntryLogWindow{0, {}, false})); // empty, visits not there yet
    const auto first = combiner.takeVisits(EntryLogWindow{0, {}, false});
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->events.empty());
    EXPECT_FALSE(first->fromCache);

    EntryLogCombiner early(kAllScans, 25);
    const auto cached = early.takeVisits(EntryLogWindow{1, {event("v", kTen, "passsport_visit")}, false});
    ASSERT_TRUE(cached); // visits have events: shown with the scans standing in as an empty cached answer
    EXPECT_TRUE(cached->fromCache);
    EXPECT_EQ(cached->docCount, 1);
    const auto later = early.takeScans(EntryLogWindow{1, {event("s", kTen + kMinute)}, false});
    ASSERT_TRUE(later);
    EXPECT_EQ(ids(later->events), (QStringList{"s", "v"}));
    EXPECT_FALSE(later->fromCache);
}
