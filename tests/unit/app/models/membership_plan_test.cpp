/*
 * Checks how a membership plan works out its expiry, and how it is read from and written to the
 * store. The expiry tests pin the local zone to Zagreb, build start and expected times in it, and
 * run them through calculateExpirationDate, either directly or through expirationWithPreference,
 * which can move the result to the end of the day. The model tests cover defaults, a write and
 * read round trip, refusal of wrong kinds, and copies. Plans compare equal by id alone, so the
 * tests check fields or whole maps when the content matters.
 */
#include "app/models/membership_expiration.h"
#include "app/models/membership_plan.h"
#include "app/services/memberships/expiration_with_user_preferences.h"
#include "tests/support/malformed_documents.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

namespace {

// Sets just the three fields the expiry depends on here; the rest keep the defaults of
// MembershipPlan.
MembershipPlan planOf(MembershipType type, qint64 duration, DurationUnit unit)
{
    MembershipPlan plan;
    plan.type = type;
    plan.duration = duration;
    plan.durationUnit = unit;
    return plan;
}

struct ExpiryCase {
    const char* name;
    MembershipType type;
    qint64 duration;
    DurationUnit unit;
    QDateTime start;
    QDateTime expected;
};

} // namespace

TEST(MembershipExpiration, CalendarRulesInTheLocalZone)
{
    // Declared before current() is read and kept until the test ends, so the expected times are
    // built in Zagreb time whatever zone the machine runs in.
    const ScopedLocalZone zagreb("Europe/Zagreb");
    const LocalZone& zone = LocalZone::current();
    // Seconds are fixed at zero; ms is there for the case that checks that milliseconds survive.
    const auto at = [&](int y, int m, int d, int h, int min, int ms = 0) {
        return zone.at(QDate(y, m, d), QTime(h, min, 0, ms));
    };
    // Months and years are added to the calendar fields, and a day that does not exist rolls over:
    // 31 January 2025 plus one month is 31 February, three days past the 28th, so 3 March; in leap
    // year 2024 it is 2 March. A day is a fixed span of 24 hours, so noon on 29 March 2025 becomes
    // 13:00 on the 30th, when the clocks go forward, while a month over the same change keeps
    // 12:00.
    const std::vector<ExpiryCase> cases = {
        {"31 January plus a month", MembershipType::timeOnly, 1, DurationUnit::month, at(2025, 1, 31, 10, 0),
         at(2025, 3, 3, 10, 0)},
        {"31 January plus a month, leap year", MembershipType::timeOnly, 1, DurationUnit::month, at(2024, 1, 31, 10, 0),
         at(2024, 3, 2, 10, 0)},
        {"30 February normalised", MembershipType::timeWithQuantity, 3, DurationUnit::month, at(2025, 11, 30, 8, 15),
         at(2026, 3, 2, 8, 15)},
        {"thirteen months", MembershipType::timeOnly, 13, DurationUnit::month, at(2025, 10, 15, 14, 30),
         at(2026, 11, 15, 14, 30)},
        {"leap day plus a year", MembershipType::timeOnly, 1, DurationUnit::year, at(2024, 2, 29, 9, 0),
         at(2025, 3, 1, 9, 0)},
        {"two weeks", MembershipType::timeOnly, 2, DurationUnit::week, at(2025, 6, 1, 18, 0), at(2025, 6, 15, 18, 0)},
        {"a day across spring forward", MembershipType::timeOnly, 1, DurationUnit::day, at(2025, 3, 29, 12, 0),
         at(2025, 3, 30, 13, 0)},
        {"a month across spring forward keeps the wall time", MembershipType::timeOnly, 1, DurationUnit::month,
         at(2025, 3, 15, 12, 0), at(2025, 4, 15, 12, 0)},
        {"staff plan", MembershipType::employee, 1, DurationUnit::day, at(2025, 6, 10, 15, 45), at(2125, 6, 10, 0, 0)},
        {"staff plan from a leap day", MembershipType::employee, 5, DurationUnit::year, at(2000, 2, 29, 12, 0),
         at(2100, 3, 1, 0, 0)},
        {"zero months", MembershipType::timeOnly, 0, DurationUnit::month, at(2025, 5, 5, 5, 5, 7),
         at(2025, 5, 5, 5, 5, 7)},
        {"negative days", MembershipType::timeOnly, -1, DurationUnit::day, at(2025, 5, 5, 5, 5), at(2025, 5, 4, 5, 5)},
    };
    for (const ExpiryCase& c : cases) {
        // Employee plans ignore duration and unit and end at midnight 100 years after the start
        // date. From 29 February 2000 that is 1 March 2100, because 2100 is not a leap year.
        const QDateTime result = planOf(c.type, c.duration, c.unit).calculateExpirationDate(c.start);
        // Compared as instants, so two results that describe the same moment in different ways
        // still match.
        EXPECT_EQ(result.toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch())
            << c.name << ": " << result.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST(MembershipExpiration, EndOfDayPreferenceLeavesStaffPlansAlone)
{
    const ScopedLocalZone zagreb("Europe/Zagreb");
    const LocalZone& zone = LocalZone::current();
    const QDateTime start = zone.at(QDate(2025, 1, 31), QTime(10, 0));
    // 31 January 10:00 plus a month is 3 March 10:00; the preference keeps that date and moves the
    // time to the last millisecond of the day.
    const auto monthly =
        expirationWithPreference(planOf(MembershipType::timeOnly, 1, DurationUnit::month), start, true);
    EXPECT_TRUE(monthly.normalized);
    EXPECT_EQ(monthly.expirationDate, zone.at(QDate(2025, 3, 3), QTime(23, 59, 59, 999)));
    // The preference is on here too, yet the employee expiry stays at midnight and normalized
    // reports that nothing was moved.
    const auto staff = expirationWithPreference(planOf(MembershipType::employee, 1, DurationUnit::month), start, true);
    EXPECT_FALSE(staff.normalized);
    EXPECT_EQ(staff.expirationDate, zone.at(QDate(2125, 1, 31), QTime(0, 0)));
    EXPECT_FALSE(
        expirationWithPreference(planOf(MembershipType::timeOnly, 1, DurationUnit::month), start, false).normalized);
    EXPECT_EQ(endOfLocalDay(zone.at(QDate(2125, 6, 10), QTime(0, 0)), zone),
              zone.at(QDate(2125, 6, 10), QTime(23, 59, 59, 999)));
}

TEST(MembershipPlanModel, ReadsWithDefaultsAndWritesBack)
{
    // The type is matched despite its capital letter and trailing space, and the integer price is
    // read as a double. All the other fields are absent, so the checks below fix their defaults.
    const MembershipPlan bare = MembershipPlan::fromFirestore(Map{{"type", "TimeOnly "}, {"price", 30}}, "p1");
    EXPECT_EQ(bare.id, "p1");
    EXPECT_EQ(bare.type, MembershipType::timeOnly);
    EXPECT_EQ(bare.durationUnit, DurationUnit::month);
    EXPECT_EQ(bare.stripeBillingType, StripeBillingType::oneTime);
    EXPECT_EQ(bare.duration, 1);
    EXPECT_DOUBLE_EQ(bare.price, 30.0);
    EXPECT_DOUBLE_EQ(bare.vatPercentage, 25.0);
    EXPECT_EQ(bare.createdMs, 0);
    EXPECT_TRUE(bare.isActive);
    EXPECT_TRUE(bare.isPublic);
    EXPECT_FALSE(bare.requiresVerification);

    const Map written = bare.toFirestore();
    // These optionals are written even when empty, as null. The key is asserted first because the
    // next check dereferences what find returns.
    for (const char* key :
         {"quantity", "dailyEntranceLimit", "updated", "stripePriceId", "stripeTestPriceId", "stripeLivePriceId"}) {
        ASSERT_TRUE(written.find(key)) << key;
        EXPECT_TRUE(written.find(key)->isNull()) << key;
    }
    // The map fields follow the other rule: when they are empty their key is left out altogether.
    for (const char* key : {"stripePriceIds", "localizedNames", "localizedDescriptions"}) {
        EXPECT_FALSE(written.contains(key)) << key;
    }

    const Map full{{"name", "Ten visits"},
                   {"type", "timeWithQuantity"},
                   {"duration", 3},
                   {"durationUnit", "week"},
                   {"quantity", 10},
                   {"price", 55.5},
                   {"created", 1767607201123},
                   {"updated", Value()},
                   {"isActive", false},
                   {"userId", "acct"},
                   {"templateId", "t1"},
                   {"stripePriceIds", Map{{"acct_1", Map{{"test", "price_t"}}}}},
                   {"stripeBillingType", "recurring"},
                   {"localizedNames", Map{{"en", "Ten visits"}}}};
    const MembershipPlan plan = MembershipPlan::fromFirestore(full, "p2");
    EXPECT_FALSE(plan.updatedMs);
    const MembershipPlan again = MembershipPlan::fromFirestore(plan.toFirestore(), "p2");
    // The maps are compared because == on two plans with id p2 would hold whatever their fields
    // were.
    EXPECT_EQ(again.toFirestore(), plan.toFirestore());
    EXPECT_EQ(again.createdMs, 1767607201123);
    EXPECT_EQ(again.stripePriceIds->at("acct_1").at("test"), "price_t");
}

TEST(MembershipPlanModel, WrongKindsFailAndCopiesKeepIdentity)
{
    // The created case does hold an integer, but one too large to be accepted as a time, so the
    // range is checked as well as the kind. In localizedNames the wrong kind sits one level down,
    // and the error still names the outer field.
    test::expectMalformed("membership_plans",
                          {
                              {"duration", Map{{"duration", "3"}}},
                              {"isActive", Map{{"isActive", "yes"}}},
                              {"localizedNames", Map{{"localizedNames", Map{{"en", 1}}}}},
                              {"created", Map{{"created", int64_t(9'000'000'000'000'000)}}},
                              {"price", Map{{"price", "free"}}},
                          },
                          [](const Map& data) { MembershipPlan::fromFirestore(data, "x"); });
    MembershipPlan plan = MembershipPlan::fromFirestore(Map{{"name", "A"}, {"quantity", 4}, {"isActive", false}}, "p");
    MembershipPlanChanges changes;
    changes.name = "B";
    // Only name is set in changes; quantity and isActive were not set there and so carry over from
    // plan.
    const MembershipPlan copy = plan.copyWith(changes);
    EXPECT_EQ(copy.name, "B");
    EXPECT_EQ(copy.quantity, 4);
    EXPECT_FALSE(copy.isActive);
    // The names differ, B against A, and the two are still equal.
    EXPECT_EQ(copy, plan); // equal by id
    MembershipPlan other = plan;
    other.id = "q";
    EXPECT_FALSE(other == plan);
}
