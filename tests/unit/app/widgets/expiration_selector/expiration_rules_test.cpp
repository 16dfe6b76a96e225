/*
 * Checks how a membership's expiry date, start date, preselected plan, arrival count and plan
 * label are worked out. The functions get the current time and the zone as arguments, so the tests
 * fix both and do not depend on the machine's clock. Instants come from at(), expected wall times
 * from local(), and both use one shared Zagreb zone. The label tests go through English, Polish
 * and German because plural forms differ between them.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/membership_expiration.h"
#include "app/widgets/expiration_selector/expiration_rules.h"

#include <gtest/gtest.h>

using namespace merovin;

namespace {

const LocalZone& zagreb()
{
    static const LocalZone zone = LocalZone::fromId("Europe/Zagreb");
    return zone;
}

// The text carries its own offset, which fixes the instant; toTimeZone() changes how that instant
// is expressed but not the milliseconds returned.
qint64 at(const char* localTime)
{
    return QDateTime::fromString(QString::fromLatin1(localTime), Qt::ISODateWithMs)
        .toTimeZone(zagreb().zone())
        .toMSecsSinceEpoch();
}

QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return zagreb().at(QDate(y, m, d), QTime(h, min));
}

// Leave quantity out for a plan that does not count visits; the clamp test relies on that to get
// zero arrivals.
MembershipPlan plan(const char* id, const char* name, MembershipType type, qint64 duration, DurationUnit unit,
                    std::optional<qint64> quantity = std::nullopt)
{
    MembershipPlan p;
    p.id = QString::fromLatin1(id);
    p.name = QString::fromUtf8(name);
    p.type = type;
    p.duration = duration;
    p.durationUnit = unit;
    p.quantity = quantity;
    return p;
}

TEST(ExpirationRules, PresetKeysGiveTheirDates)
{
    struct Case {
        const char* now;
        std::optional<QString> key;
        std::optional<QDateTime> expected;
    };
    const QDateTime custom = local(2025, 8, 1);
    // Month presets drop the time of day and let a missing day run over into the next month: 31
    // January plus one month is 31 February, which becomes 3 March in 2025 and 2 March in 2024.
    // QDate::addMonths() would stop at the last day of February instead. In the same way 31 April
    // becomes 1 May. An unknown key, or none, gives no date.
    const Case cases[] = {
        {"2025-01-31T15:20:00+01:00", QStringLiteral("oneMonth"), local(2025, 3, 3)},
        {"2024-01-31T15:20:00+01:00", QStringLiteral("oneMonth"), local(2024, 3, 2)}, // leap year
        {"2025-01-31T15:20:00+01:00", QStringLiteral("threeMonths"), local(2025, 5, 1)},
        {"2025-08-31T15:20:00+02:00", QStringLiteral("sixMonths"), local(2026, 3, 3)},
        {"2024-02-29T09:00:00+01:00", QStringLiteral("oneYear"), local(2025, 3, 1)},
        // Seven days of elapsed time: across the clock change the wall time moves by the hour.
        {"2025-03-27T10:00:00+01:00", QStringLiteral("oneWeek"), local(2025, 4, 3, 11)},
        {"2025-01-31T15:20:00+01:00", QStringLiteral("customDate"), custom},
        {"2025-01-31T15:20:00+01:00", QStringLiteral("membership_demo"), std::nullopt},
        {"2025-01-31T15:20:00+01:00", QStringLiteral("twoWeeks"), std::nullopt},
        {"2025-01-31T15:20:00+01:00", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto date = presetExpirationDate(c.key, custom, at(c.now), zagreb());
        EXPECT_EQ(date, c.expected) << c.key.value_or(QStringLiteral("(none)")).toStdString() << " at " << c.now;
    }
    // The custom key without a chosen date gives no date instead of falling back to now.
    EXPECT_EQ(
        presetExpirationDate(QStringLiteral("customDate"), std::nullopt, at("2025-01-31T15:20:00+01:00"), zagreb()),
        std::nullopt);
}

TEST(ExpirationRules, TheStartFollowsTheChosenOption)
{
    const qint64 now = at("2026-01-05T09:30:00+01:00");
    const QDateTime expiry = local(2026, 1, 10, 18);
    const QDateTime custom = local(2026, 2, 1);
    // Starting after expiry means one day later at the same wall time: 10 January 18:00 gives 11
    // January 18:00.
    const QDateTime afterExpiry = effectiveMembershipStart(kStartAfterExpiry, std::nullopt, expiry, now, zagreb());
    EXPECT_EQ(afterExpiry, local(2026, 1, 11, 18));
    // A one-month plan from there, and with the end-of-day choice.
    const QDateTime end = membershipExpiration(MembershipType::timeOnly, 1, DurationUnit::month, afterExpiry, zagreb());
    EXPECT_EQ(end, local(2026, 2, 11, 18));
    EXPECT_EQ(endOfLocalDay(end, zagreb()), zagreb().at(QDate(2026, 2, 11), QTime(23, 59, 59, 999)));
    // With no expiry to follow, the start falls back to now, and so does the custom option below
    // when it has no date.
    EXPECT_EQ(effectiveMembershipStart(kStartAfterExpiry, std::nullopt, std::nullopt, now, zagreb()),
              zagreb().toLocal(now));
    EXPECT_EQ(effectiveMembershipStart(kStartCustomDate, custom, expiry, now, zagreb()), custom);
    EXPECT_EQ(effectiveMembershipStart(kStartCustomDate, std::nullopt, expiry, now, zagreb()), zagreb().toLocal(now));
    EXPECT_EQ(effectiveMembershipStart(kStartToday, custom, expiry, now, zagreb()), zagreb().toLocal(now));
    // A hundred years on, at local midnight: the 09:30 of now is dropped.
    EXPECT_EQ(staffPlanExpiry(now, zagreb()), local(2126, 1, 5));
}

TEST(ExpirationRules, InitialPlanByIdThenByNameAndArrivalsClampedToTheQuantity)
{
    const std::vector<MembershipPlan> plans = {
        plan("monthly", "Monthly", MembershipType::timeOnly, 1, DurationUnit::month),
        plan("ten", "Ten visits", MembershipType::timeWithQuantity, 3, DurationUnit::month, 10),
    };
    // Id and name point at different plans here, so the check shows that the id wins. The name
    // counts once the id matches no plan, as with "archived" below.
    EXPECT_EQ(initialPlanOf(plans, QStringLiteral("ten"), QStringLiteral("Monthly"))->id, QStringLiteral("ten"));
    EXPECT_EQ(initialPlanOf(plans, QStringLiteral("archived"), QStringLiteral("Monthly"))->id,
              QStringLiteral("monthly"));
    EXPECT_FALSE(initialPlanOf(plans, QString(), QString()).has_value());
    EXPECT_FALSE(initialPlanOf(plans, QStringLiteral("archived"), QStringLiteral("Yearly")).has_value());

    // The count is held between 0 and the plan's quantity of 10, and a missing count is treated as
    // 0.
    EXPECT_EQ(clampedInitialArrivals(12, plans[1]), 10);
    EXPECT_EQ(clampedInitialArrivals(-3, plans[1]), 0);
    EXPECT_EQ(clampedInitialArrivals(std::nullopt, plans[1]), 0);
    EXPECT_EQ(clampedInitialArrivals(4, plans[1]), 4);
    EXPECT_EQ(clampedInitialArrivals(4, plans[0]), 0) << "no quantity allows none";
}

TEST(ExpirationRules, PlanOptionTexts)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    struct Case {
        MembershipPlan plan;
        const char* expected;
    };
    // A period of one takes the singular, and zero takes the plural like 14 does. Visits are named
    // for the plan with a quantity, and the employee plan shows its name alone, although it has a
    // duration too.
    const Case cases[] = {
        {plan("m", "Monthly", MembershipType::timeOnly, 1, DurationUnit::month), "Monthly (1 month)"},
        {plan("d", "Fortnight", MembershipType::timeOnly, 14, DurationUnit::day), "Fortnight (14 days)"},
        {plan("z", "Open", MembershipType::timeOnly, 0, DurationUnit::year), "Open (0 years)"},
        {plan("t", "Ten visits", MembershipType::timeWithQuantity, 3, DurationUnit::month, 10),
         "Ten visits (10 visits in 3 months)"},
        {plan("o", "Trial", MembershipType::timeWithQuantity, 1, DurationUnit::week, 1), "Trial (1 visit in 1 week)"},
        {plan("s", "Employee", MembershipType::employee, 1, DurationUnit::year), "Employee"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(planOptionLabel(c.plan, *texts).toStdString(), c.expected);
    }
    // Each language counts the visits and the period with its own forms.
    const auto pl = lookupAppLocalizations(AppLocale(QStringLiteral("pl")));
    EXPECT_EQ(planOptionLabel(plan("f", "Pakiet", MembershipType::timeOnly, 5, DurationUnit::year), *pl),
              QString::fromUtf16(u"Pakiet (5 lat)"));
    // Polish needs two plural forms within one label: 10 takes "wejść" and 3 takes "miesiące",
    // while 5 years above takes "lat". One shared plural choice for both numbers would break this.
    EXPECT_EQ(planOptionLabel(plan("k", "Karnet", MembershipType::timeWithQuantity, 3, DurationUnit::month, 10), *pl),
              QString::fromUtf16(u"Karnet (10 wejść na 3 miesiące)"));
    const auto de = lookupAppLocalizations(AppLocale(QStringLiteral("de")));
    // German puts the period in the dative after "in", so it has to read "Monaten" and not
    // "Monate".
    EXPECT_EQ(planOptionLabel(plan("z", "Zehner", MembershipType::timeWithQuantity, 3, DurationUnit::month, 10), *de),
              QString::fromUtf16(u"Zehner (10 Besuche in 3 Monaten)"));
}

} // namespace
