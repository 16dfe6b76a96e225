/*
 * Checks how relative date phrases in seed data turn into real times, from the single phrase up to
 * the whole demo file. A phrase is parsed first and then resolved against a SeedClock, which pairs
 * the current instant with a time zone; seedFields does this for the marked values of a document,
 * and the loader does it with the sandbox's own clock. Bad phrases must raise errors that name the
 * phrase, then the field, then the document. Since the tests set their own clock, the results do
 * not depend on the day or the machine they run on.
 */
#include "sandbox_fixture.h"

#include "tests/support/test_paths.h"
#include "tools/sandbox/seed/seed_loader.h"
#include "tools/sandbox/seed/seed_values.h"
#include "tools/sandbox/seed/seed_when.h"

#include <QTemporaryFile>

namespace merovin::sandbox::test {
namespace {

// Turns an ISO time into milliseconds since the epoch. The offset written in the text fixes the
// instant, so the machine's zone plays no part. An unreadable text is reported as a failure that
// quotes it, but the test goes on.
qint64 at(const char* local)
{
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(local), Qt::ISODateWithMs);
    EXPECT_TRUE(time.isValid()) << local;
    return time.toMSecsSinceEpoch();
}

// The offset in the text decides the instant, while the zone decides which calendar day that
// instant falls on. The two need not agree: one case below gives a UTC time and resolves it in
// Zagreb.
SeedClock clockAt(const char* local, const char* zone = "Europe/Zagreb")
{
    return {at(local), LocalZone::fromId(zone)};
}

TEST(SeedWhen, ResolvesInstantsAndLocalWallTimesAcrossDayMonthAndClockChanges)
{
    struct Case {
        const char* text;
        const char* now;
        const char* expected;
        const char* zone = "Europe/Zagreb";
    };
    // Minutes and hours are counted as elapsed time: two hours before 04:00+02:00 on 29 March is
    // 01:00+01:00, three hours back on the wall clock, because one hour was skipped that night.
    // Days, weeks and months move the local date instead and drop the current time, so without an
    // "at" part they land on midnight. A month that is too short gives its last day, as with 31
    // March going back to 28 February.
    const Case cases[] = {
        {"now", "2026-01-05T10:00:00.000+01:00", "2026-01-05T10:00:00.000+01:00"},
        {"45 minutes ago", "2026-03-01T00:20:00.000+01:00", "2026-02-28T23:35:00.000+01:00"},
        {"1 minute ago", "2026-01-05T10:00:00.000+01:00", "2026-01-05T09:59:00.000+01:00"},
        {"in 90 minutes", "2026-12-31T23:00:00.000+01:00", "2027-01-01T00:30:00.000+01:00"},
        {"2 hours ago", "2026-03-29T04:00:00.000+02:00", "2026-03-29T01:00:00.000+01:00"},
        {"today", "2026-01-05T10:00:00.000+01:00", "2026-01-05T00:00:00.000+01:00"},
        {"yesterday at 17:00", "2026-03-01T08:00:00.000+01:00", "2026-02-28T17:00:00.000+01:00"},
        {"tomorrow at 23:59:59.999", "2026-12-31T12:00:00.000+01:00", "2027-01-01T23:59:59.999+01:00"},
        {"3 days ago at 09:15", "2026-01-02T10:00:00.000+01:00", "2025-12-30T09:15:00.000+01:00"},
        {"0 days ago at 09:15:30", "2026-01-05T08:00:00.000+01:00", "2026-01-05T09:15:30.000+01:00"},
        {"in 2 weeks at 06:30", "2026-02-20T10:00:00.000+01:00", "2026-03-06T06:30:00.000+01:00"},
        {"1 week ago", "2026-01-05T10:00:00.000+01:00", "2025-12-29T00:00:00.000+01:00"},
        {"1 month ago", "2026-03-31T10:00:00.000+02:00", "2026-02-28T00:00:00.000+01:00"},
        {"in 1 month", "2024-01-31T10:00:00.000+01:00", "2024-02-29T00:00:00.000+01:00"},
        {"12 months ago at 12:00", "2026-02-28T10:00:00.000+01:00", "2025-02-28T12:00:00.000+01:00"},
        // The local day, not the UTC one: 00:30 in Zagreb is still the day before in UTC.
        {"today at 09:00", "2026-01-05T23:30:00.000Z", "2026-01-06T09:00:00.000+01:00"},
        {"today at 09:00", "2026-01-05T23:30:00.000Z", "2026-01-05T09:00:00.000+00:00", "UTC"},
        // The day after the clocks go forward keeps its wall time; a skipped one moves forward.
        {"1 day ago at 09:15", "2026-03-30T08:00:00.000+02:00", "2026-03-29T09:15:00.000+02:00"},
        {"yesterday at 02:30", "2026-03-30T08:00:00.000+02:00", "2026-03-29T03:30:00.000+02:00"},
        {"in 1 day at 09:00", "2026-10-24T12:00:00.000+02:00", "2026-10-25T09:00:00.000+01:00"},
        {"in 3 days", "2026-04-02T10:00:00.000-04:00", "2026-04-05T00:00:00.000-04:00", "America/New_York"},
    };
    for (const Case& c : cases) {
        const SeedClock clock = clockAt(c.now, c.zone);
        const qint64 resolved = resolveSeedWhen(parseSeedWhen(c.text), clock);
        // The text comparison covers the local wall time and its offset in the case's zone; the
        // numeric one after it covers the instant itself.
        EXPECT_EQ(seedLocalText(resolved, clock.zone), c.expected) << c.text << " at " << c.now << " in " << c.zone;
        EXPECT_EQ(resolved, at(c.expected)) << c.text;
    }
    // The parsed form before any clock is involved. The leading flag separates calendar phrases
    // from those counted from the instant, "ago" makes the count negative, and hours are kept as
    // minutes: 2 hours becomes 120.
    EXPECT_EQ(parseSeedWhen("3 days ago at 09:15"), (SeedWhen{true, 0, 0, -3, QTime(9, 15)}));
    EXPECT_EQ(parseSeedWhen("in 2 hours"), (SeedWhen{false, 120, 0, 0, QTime(0, 0)}));
}

TEST(SeedWhen, RefusesAnythingElseSayingWhatIsWrong)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    // The grammar is exact: lower case, single spaces, no sign, and a direction given by either
    // "in" or "ago" but not both. Hours and minutes need two digits each, and 24:00 is not a time.
    // The count may go up to 9999; the twenty-digit one does not fit in 64 bits and must still end
    // in the same message as 10000, not in a wrapped number.
    const Case cases[] = {
        {"", "is not a relative date"},
        {"3 days", "is not a relative date"},
        {"in 3 days ago", "is not a relative date"},
        {"-3 days ago", "is not a relative date"},
        {"3 Days ago", "is not a relative date"},
        {"3  days ago", "is not a relative date"},
        {" today", "is not a relative date"},
        {"last monday", "is not a relative date"},
        {"2026-01-05T10:00:00Z", "is not a relative date"},
        {"3 dayz ago", "unknown unit \"dayz\""},
        {"in 2 fortnights", "unknown unit \"fortnights\""},
        {"10000 days ago", "counts more than 9999"},
        {"99999999999999999999 days ago", "counts more than 9999"},
        {"45 minutes ago at 09:00", "gives a time of day to an instant"},
        {"now at 09:00", "gives a time of day to an instant"},
        {"today at 24:00", "no valid time of day"},
        {"today at 09:60", "no valid time of day"},
        {"today at 9:15", "no valid time of day"},
        {"today at 09:15:00.5", "no valid time of day"},
        {"today at noon", "no valid time of day"},
    };
    for (const Case& c : cases) {
        try {
            parseSeedWhen(c.text);
            // Reached only if the phrase was accepted, since a refusal leaves the try block by
            // exception.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            // Only a part of the message is compared, so the wording around the reason can change
            // without breaking the test.
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.text << ": " << message;
            EXPECT_NE(message.find("\"" + std::string(c.text) + "\""), std::string::npos) << message;
        }
    }
}

TEST(SeedValues, RelativeDatesTakeTheirTypeAndABadOneNamesItsField)
{
    const SeedClock clock = clockAt("2026-03-01T08:00:00.000+01:00");
    // The marker chooses the stored type: $whenMs gives an integer of milliseconds, $when a
    // timestamp and $whenText a local time as text. They are placed at the top level, in a nested
    // map and in an array to show that all three depths are resolved.
    const firestore::Map fields = seedFields(Json::parse(R"({
        "created": {"$whenMs": "yesterday at 17:00"},
        "updatedAt": {"$when": "45 minutes ago"},
        "customFields": {"validUntil": {"$whenText": "in 1 month at 23:59:59.999"}},
        "visits": [{"$whenMs": "now"}]
    })"),
                                             clock);
    EXPECT_EQ(fields.find("created")->asInteger(), at("2026-02-28T17:00:00.000+01:00"));
    ASSERT_TRUE(fields.find("updatedAt")->isTimestamp());
    EXPECT_EQ(fields.find("updatedAt")->asTimestamp().toMillis(), at("2026-03-01T07:15:00.000+01:00"));
    // One month after 1 March is 1 April, when summer time applies, so the text ends in +02:00
    // although the clock itself stands at +01:00.
    EXPECT_EQ(fields.find("customFields")->asMap().find("validUntil")->asString(), "2026-04-01T23:59:59.999+02:00");
    EXPECT_EQ(fields.find("visits")->asArray().at(0).asInteger(), clock.nowMs);

    struct Bad {
        const char* document;
        const char* field;
    };
    // The expected field is a path: dots join map keys and brackets hold an index from zero, so
    // the second visit is visits[1]. The last case puts a relative word under $timestamp, which
    // does not take one.
    const Bad bad[] = {
        {R"({"scanTime": {"$whenMs": "3 dayz ago"}})", "scanTime"},
        {R"({"customFields": {"validUntil": {"$whenText": "in 3 days at 25:00"}}})", "customFields.validUntil"},
        {R"({"visits": [1, {"$when": "later"}]})", "visits[1]"},
        {R"({"log": [{"at": {"$whenMs": "soon"}}]})", "log[0].at"},
        {R"({"created": {"$timestamp": "yesterday"}})", "created"},
    };
    for (const Bad& b : bad) {
        try {
            seedFields(Json::parse(b.document), clock);
            ADD_FAILURE() << "accepted: " << b.document;
        } catch (const SeedFieldError& error) {
            EXPECT_EQ(error.field(), b.field) << error.what();
            // Searching backwards from position 0 can only match at the very start, so this checks
            // that the message begins with the field path.
            EXPECT_EQ(std::string(error.what()).rfind("field " + std::string(b.field) + ": ", 0), 0u) << error.what();
        }
    }
}

class SeedLoading : public SandboxFixture {};

TEST_F(SeedLoading, RelativeDatesResolveAgainstTheSandboxClockAndABadDocumentStopsTheLoad)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // The first document is valid and the second is not. That makes the later check for members/m1
    // meaningful: it would be found if documents were stored as they were read.
    file.write(R"({"documents": {
        "members/m1": {"userId": "u1", "created": {"$whenMs": "2 hours ago"}},
        "members/m2": {"userId": "u1", "created": {"$whenMs": "in 3 dayz"}}
    }})");
    // Closing writes out what is still buffered, so that the loader can read the whole text. The
    // file itself stays until the object goes out of scope.
    file.close();
    try {
        app_->seedIfEmpty(file.fileName());
        ADD_FAILURE() << "a bad relative date was loaded";
    } catch (const std::invalid_argument& error) {
        // On its way up the error gains the document path in front of the field and the phrase,
        // enough to find the mistake in a large seed.
        EXPECT_NE(std::string(error.what()).find("seed document members/m2, field created: \"in 3 dayz\""),
                  std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(app_->documents().get("members/m1")) << "nothing of a refused seed is kept";

    // Moving the clock by a minute tells the sandbox's current time apart from its start time. The
    // expected value is the start plus 60,000 ms minus 7,200,000 ms.
    app_->clock().advance(60'000);
    loadSeed(Json::parse(R"({"documents": {"members/m1": {"userId": "u1", "created": {"$whenMs": "2 hours ago"}}}})"),
             {app_->auth(), app_->accounts(), app_->documentService(), app_->objects(), app_->clock(), "p",
              LocalZone::fromId("Europe/Zagreb")});
    const auto stored = app_->documents().get("members/m1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fields.find("created")->asInteger(), kStartMs + 60'000 - 2 * 3'600'000);
}

// Whenever the demo is loaded, its screens of today, the last seven days and this month have scans, the
// week has new members and expiries on both sides of now, and nothing has happened after the load.
TEST(DemoBusiness, EveryLoadHasActivityTodayThisWeekAndThisMonthAndNoneLater)
{
    const Json seed =
        readSeedFile(merovin::test::sourceDirectory() + QStringLiteral("/tools/sandbox/seed/demo_business.json"));
    // The week is a rolling span of 604,800,000 ms that ends now, whereas today and this month are
    // calendar periods in the clock's zone.
    constexpr qint64 kWeekMs = 7 * 24 * 3'600'000LL;
    // Moments at the edges of the calendar: one hour into a month, half an hour before a month
    // ends and the first morning of a year, with a plain afternoon in June beside them. The same
    // seed is resolved afresh for each.
    for (const char* now : {"2026-03-01T01:00:00.000+01:00", "2026-03-31T23:30:00.000+02:00",
                            "2027-01-01T09:00:00.000+01:00", "2026-06-15T14:00:00.000+02:00"}) {
        const SeedClock clock = clockAt(now);
        const QDate today = clock.zone.calendarDay(clock.nowMs);
        int scansToday = 0;
        int scansThisWeek = 0;
        int scansThisMonth = 0;
        int newMembers = 0;
        int endedThisWeek = 0;
        int endingThisWeek = 0;
        int frozen = 0;
        for (const auto& [path, document] : seed["documents"].items()) {
            const firestore::Map fields = seedFields(document, clock);
            const std::string collection = path.substr(0, path.find('/'));
            // Only integer creation times are checked here; a document without one, or with
            // another type, is passed over.
            if (const firestore::Value* created = fields.find("created"); created && created->isInteger()) {
                EXPECT_LE(created->asInteger(), clock.nowMs) << path << " at " << now;
                newMembers += (collection == "members" && clock.nowMs - created->asInteger() < kWeekMs) ? 1 : 0;
            }
            if (collection == "scan_events") {
                const qint64 time = fields.find("scanTime")->asInteger();
                const QDate day = clock.zone.calendarDay(time);
                EXPECT_LE(time, clock.nowMs) << path << " at " << now;
                // Days are compared in the business's zone. At 00:30 on 1 March in Zagreb it is
                // still 28 February in UTC, and a UTC comparison would put the scan on the wrong
                // day.
                scansToday += (day == today) ? 1 : 0;
                scansThisWeek += (clock.nowMs - time < kWeekMs) ? 1 : 0;
                scansThisMonth += (day.year() == today.year() && day.month() == today.month()) ? 1 : 0;
            }
            const firestore::Value* custom = fields.find("customFields");
            const firestore::Value* until = custom ? custom->asMap().find("validUntil") : nullptr;
            // A validUntil of "-" is no date and could not be parsed, so such passes are left out
            // of the expiry counts.
            if (collection == "passes" && until && until->asString() != "-") {
                const qint64 end = at(until->asString().c_str());
                // Both comparisons are strict, so a pass that ends exactly now counts neither as
                // ended nor as ending.
                endedThisWeek += (end < clock.nowMs && clock.nowMs - end < kWeekMs) ? 1 : 0;
                endingThisWeek += (end > clock.nowMs && end - clock.nowMs < kWeekMs) ? 1 : 0;
                const firestore::Value* from = custom->asMap().find("validFrom");
                // A pass counts as frozen when its validity starts after now. This is looked at
                // only for passes that also have an end date.
                frozen += (from && at(from->asString().c_str()) > clock.nowMs) ? 1 : 0;
            }
        }
        EXPECT_GT(scansToday, 0) << now;
        // Today's scans are part of the week's, so a strictly larger number requires at least one
        // scan from an earlier day.
        EXPECT_GT(scansThisWeek, scansToday) << now;
        // Equality has to be allowed: on the first day of a month, today is all of the month there
        // has been.
        EXPECT_GE(scansThisMonth, scansToday) << now;
        EXPECT_GT(newMembers, 0) << now;
        EXPECT_GT(endedThisWeek, 0) << now;
        EXPECT_GT(endingThisWeek, 0) << now;
        EXPECT_GT(frozen, 0) << now;
    }
}

} // namespace
} // namespace merovin::sandbox::test
