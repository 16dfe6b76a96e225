/*
 * Checks how a pass gets its status from its fields, and the readers for arrivals and dates
 * beneath that rule. Passes are built as store maps with custom and template fields, then judged
 * for the compact and the desktop layout against a fixed day and zone, so the clock and the
 * machine's zone play no part. Frozen comes before expired, expired before invalid, and valid is
 * what remains. The two layouts differ for staff passes whose date has passed.
 */
#include "app/models/pass_arrivals.h"
#include "app/models/pass_dates.h"
#include "app/models/pass_status.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

namespace {

// The instants made by localMs and the rule under test both use this zone, so they agree on where
// a day begins.
const LocalZone kZagreb = LocalZone::fromId("Europe/Zagreb");
const QDate kToday(2025, 6, 10);

// Defaults to a pass flagged valid with no template fields, so a case names only what it is about.
Map pass(Map custom, bool isValid = true, Map templateFields = {})
{
    return Map{
        {"isValid", isValid}, {"customFields", std::move(custom)}, {"templateFields", std::move(templateFields)}};
}

qint64 localMs(QDate date, QTime time)
{
    return kZagreb.at(date, time).toMSecsSinceEpoch();
}

// Holds one expected status per layout, because a staff pass past its date is valid in compact and
// expired in desktop.
struct StatusCase {
    const char* name;
    Map pass;
    MerovinStatus compact;
    MerovinStatus desktop;
};

} // namespace

TEST(PassStatusRule, StatusFollowsTheFieldsInBothLayouts)
{
    // Zagreb is two hours ahead of UTC in June, so this instant is 22:00 UTC on the 9th. Its local
    // day is still the 10th, and the last day counts as valid.
    const qint64 lastDayMidnight = localMs(kToday, QTime(0, 0));
    const qint64 yesterdayLate = localMs(kToday.addDays(-1), QTime(23, 59, 59));
    // A date is compared by its local day, so validUntil on the 10th is valid and on the 9th
    // expired. A dash or unreadable text sets no limit. Template fields are used only when the
    // custom key is absent: an empty custom text still hides the template date of 2020. Arrivals
    // expire a pass when they reach the limit, 10 of 10 but not 9 of 10, and a limit of zero or a
    // dash means none.
    const std::vector<StatusCase> cases = {
        {"valid without dates", pass({}), MerovinStatus::valid, MerovinStatus::valid},
        {"invalid flag", pass({}, false), MerovinStatus::invalid, MerovinStatus::invalid},
        {"flag must be exactly true", Map{{"isValid", "true"}}, MerovinStatus::invalid, MerovinStatus::invalid},
        {"last day today (y-m-d)", pass({{"validUntil", "2025-06-10"}}), MerovinStatus::valid, MerovinStatus::valid},
        {"last day yesterday (y-m-d)", pass({{"validUntil", "2025-06-09"}}), MerovinStatus::expired,
         MerovinStatus::expired},
        {"local midnight today in ms", pass({{"validUntil", lastDayMidnight}}), MerovinStatus::valid,
         MerovinStatus::valid},
        {"one second before midnight", pass({{"validUntil", yesterdayLate}}), MerovinStatus::expired,
         MerovinStatus::expired},
        {"ten-digit seconds", pass({{"validUntil", yesterdayLate / 1000}}), MerovinStatus::expired,
         MerovinStatus::expired},
        {"ten-digit text", pass({{"validUntil", std::to_string(yesterdayLate / 1000)}}), MerovinStatus::expired,
         MerovinStatus::expired},
        // 23:30 UTC on the 9th is 01:30 on the 10th in Zagreb: still valid today.
        {"UTC moves the day", pass({{"validUntil", "2025-06-09T23:30:00Z"}}), MerovinStatus::valid,
         MerovinStatus::valid},
        {"offset form", pass({{"validUntil", "2025-06-09T23:59:59.000+02:00"}}), MerovinStatus::expired,
         MerovinStatus::expired},
        {"dash never expires", pass({{"validUntil", "-"}}), MerovinStatus::valid, MerovinStatus::valid},
        {"unreadable parts", pass({{"validUntil", "2025-xx-01"}}), MerovinStatus::valid, MerovinStatus::valid},
        {"empty custom text wins over template date",
         pass({{"validUntil", ""}}, true, Map{{"validUntil", "2020-01-01"}}), MerovinStatus::valid,
         MerovinStatus::valid},
        {"template date when custom absent", pass({}, true, Map{{"validUntil", "2020-01-01"}}), MerovinStatus::expired,
         MerovinStatus::expired},
        {"frozen from tomorrow", pass({{"validFrom", "2025-06-11"}}), MerovinStatus::frozen, MerovinStatus::frozen},
        {"validFrom today is not frozen", pass({{"validFrom", "2025-06-10"}}), MerovinStatus::valid,
         MerovinStatus::valid},
        {"validFrom dash is not frozen", pass({{"validFrom", "-"}}), MerovinStatus::valid, MerovinStatus::valid},
        {"frozen beats expired", pass({{"validFrom", "2025-07-01"}, {"validUntil", "2025-01-01"}}),
         MerovinStatus::frozen, MerovinStatus::frozen},
        {"expired beats invalid", pass({{"validUntil", "2025-01-01"}}, false), MerovinStatus::expired,
         MerovinStatus::expired},
        {"arrivals used up", pass({{"membershipMaxArrivals", "10"}, {"membershipArrivals", "10"}}),
         MerovinStatus::expired, MerovinStatus::expired},
        {"arrivals left", pass({{"membershipMaxArrivals", "10"}, {"membershipArrivals", "9"}}), MerovinStatus::valid,
         MerovinStatus::valid},
        {"limit zero is none", pass({{"membershipMaxArrivals", "0"}, {"membershipArrivals", "5"}}),
         MerovinStatus::valid, MerovinStatus::valid},
        {"limit dash is none", pass({{"membershipMaxArrivals", "-"}, {"membershipArrivals", "5"}}),
         MerovinStatus::valid, MerovinStatus::valid},
        {"staff pass past date", pass({{"isEmployeePass", "true"}, {"validUntil", "2024-01-01"}}), MerovinStatus::valid,
         MerovinStatus::expired},
        {"staff flag from template fields", pass({{"validUntil", "2024-01-01"}}, true, Map{{"isEmployeePass", true}}),
         MerovinStatus::valid, MerovinStatus::expired},
    };
    for (const StatusCase& c : cases) {
        // Both layouts are checked for every case, so a change meant for one of them shows up if
        // it alters the other.
        EXPECT_EQ(passStatusOf(c.pass, PassStatusLayout::compact, kToday, kZagreb), c.compact) << c.name;
        EXPECT_EQ(passStatusOf(c.pass, PassStatusLayout::desktop, kToday, kZagreb), c.desktop) << c.name;
    }
}

TEST(PassStatusRule, DesktopLabelsAValidStaffPassValidWhateverItsStatus)
{
    // Has the valid flag set and a date long past, so the status and the desktop label can be seen
    // to disagree.
    const Map staff = pass({{"isEmployeePass", "true"}, {"validUntil", "2024-01-01"}});
    const MerovinStatus status = passStatusOf(staff, PassStatusLayout::desktop, kToday, kZagreb);
    EXPECT_EQ(status, MerovinStatus::expired);
    // The label is worked out from the pass as well as the status, so it can read valid while the
    // status stays expired.
    EXPECT_EQ(desktopPassLabelStatus(staff, status), MerovinStatus::valid);
    // A membership type such as "Employee monthly" or a validUntil dash is enough to make a
    // desktop staff pass. The boolean true in the custom isEmployeePass field is not.
    EXPECT_TRUE(isDesktopStaffPass(pass({{"membershipType", "Employee monthly"}})));
    EXPECT_TRUE(isDesktopStaffPass(pass({{"validUntil", "-"}})));
    EXPECT_FALSE(isDesktopStaffPass(pass({{"isEmployeePass", true}})));
}

TEST(PassStatusRule, ArrivalsCutNumbersAndTrimTexts)
{
    // 10.7 is cut to 10, not rounded to 11, and the spaces around 3 are trimmed.
    EXPECT_EQ(passArrivals(pass({{"membershipMaxArrivals", 10.7}, {"membershipArrivals", " 3 "}})),
              (PassArrivals{10, 3}));
    // An absent arrival count is read as zero, but a limit that is no number, such as "ten" below,
    // gives no arrivals at all.
    EXPECT_EQ(passArrivals(pass({{"membershipMaxArrivals", "5"}})), (PassArrivals{5, 0}));
    EXPECT_EQ(passArrivals(pass({}, true, Map{{"membershipMaxArrivals", 2}, {"membershipArrivals", 2}})),
              (PassArrivals{2, 2}));
    EXPECT_FALSE(passArrivals(pass({{"membershipMaxArrivals", "ten"}})));
}

TEST(PassDates, ReadersAcceptTheirFormsAndRefuseTheRest)
{
    const Value empty("");
    EXPECT_FALSE(readPassExpiryDate(&empty, kZagreb));
    QString error;
    // The start reader also explains a refusal through the optional error pointer; later calls
    // leave that argument out.
    EXPECT_FALSE(readPassStartDate(&empty, kZagreb, &error));
    EXPECT_FALSE(error.isEmpty());
    const Value micros("2027-01-05T23:59:59.123456+01:00");
    const auto read = readPassExpiryDate(&micros, kZagreb);
    ASSERT_TRUE(read);
    // 23:59:59 at +01:00 is 22:59:59 UTC, and the fraction .123456 is cut to 123 milliseconds.
    EXPECT_EQ(read->toMSecsSinceEpoch(),
              QDateTime(QDate(2027, 1, 5), QTime(22, 59, 59, 123), QTimeZone::utc()).toMSecsSinceEpoch());
    // Without an offset the text is taken as Zagreb wall time. On this date the clocks jump from
    // 02:00 to 03:00, so 02:30 does not exist.
    const Value noOffset("2025-03-30T02:30:00");
    const auto wall = readPassStartDate(&noOffset, kZagreb);
    ASSERT_TRUE(wall); // inside the spring-forward gap: moved forward, still that day
    EXPECT_EQ(wall->date(), QDate(2025, 3, 30));
    // Thirteen digits are read as milliseconds since the epoch, the same as the integer form
    // below.
    const Value millisText("1749513600000");
    EXPECT_EQ(readPassStartDate(&millisText, kZagreb)->toMSecsSinceEpoch(), 1749513600000);
    const Value integer(1749513600000);
    EXPECT_EQ(readPassUpdateDate(&integer, kZagreb)->toMSecsSinceEpoch(), 1749513600000);
    const Value garbage("soon");
    EXPECT_FALSE(readPassUpdateDate(&garbage, kZagreb));
}
