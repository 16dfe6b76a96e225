/*
 * Checks the rules for renewing a pass: reading the current expiry, choosing the new start and
 * end, writing the custom fields and labelling the plans on offer. Dates are built and read in the
 * fixed zone Europe/Zagreb, so it is known where a day begins. The helpers build small passes and
 * plans, and the tests compare the resulting maps key by key. A dash stands for a value that does
 * not apply, and null for one that is cleared.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/membership_expiration.h"
#include "app/utils/date_formatter.h"
#include "app/widgets/expiration_selector/expiration_rules.h"
#include "app/widgets/renew_pass/renew_pass_rules.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

namespace {

const LocalZone& zagreb()
{
    // Created on first use and kept until the program ends, so the returned reference stays valid
    // for every test.
    static const LocalZone zone = LocalZone::fromId("Europe/Zagreb");
    return zone;
}

QDateTime local(int y, int m, int d, int h = 0, int min = 0)
{
    return zagreb().at(QDate(y, m, d), QTime(h, min));
}

// The name of the outer map is a parameter because the expiry may sit in customFields or in
// templateFields.
Map passWith(const char* fieldsKey, Value validUntil)
{
    return Map{{"id", "p1"}, {fieldsKey, Map{{"validUntil", std::move(validUntil)}}}};
}

MembershipPlan plan(MembershipType type, std::optional<qint64> quantity = std::nullopt)
{
    MembershipPlan p;
    p.id = QStringLiteral("plan");
    p.name = QStringLiteral("Ten visits");
    p.type = type;
    p.quantity = quantity;
    return p;
}

// Keeps the map's own order, so comparing the result pins both which keys are written and in what
// order.
std::vector<std::string> keysOf(const Map& map)
{
    std::vector<std::string> keys;
    for (const auto& entry : map) {
        keys.push_back(entry.key);
    }
    return keys;
}

TEST(RenewPassRules, CurrentExpiryIsReadToItsLocalDay)
{
    struct Case {
        const char* name;
        Map pass;
        std::optional<QDateTime> expected;
        bool reportsError;
    };
    // Each value is reduced to midnight of its day in Zagreb, two hours ahead of UTC in summer.
    // 22:30 UTC on 31 May is 00:30 on 1 June there, and the epoch value is 22:00 UTC, exactly
    // midnight on 1 June. Text that is not a date reports an error, while a boolean or a missing
    // field gives no date without one.
    const Case cases[] = {
        {"ISO date-time", passWith("customFields", "2025-05-31T23:59:59.999+02:00"), local(2025, 5, 31), false},
        {"ISO in UTC crossing midnight", passWith("customFields", "2025-05-31T22:30:00Z"), local(2025, 6, 1), false},
        {"year-month-day", passWith("customFields", "2025-05-31"), local(2025, 5, 31), false},
        {"epoch milliseconds", passWith("customFields", int64_t(1'748'728'800'000)), local(2025, 6, 1), false},
        {"template fields", passWith("templateFields", "2025-05-31"), local(2025, 5, 31), false},
        {"staff dash", passWith("customFields", "-"), std::nullopt, true},
        {"empty", passWith("customFields", ""), std::nullopt, true},
        {"digits only", passWith("customFields", "20250531"), std::nullopt, true},
        {"a boolean", passWith("customFields", true), std::nullopt, false},
        {"missing", Map{{"id", "p1"}}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message from one case cannot be taken for that of the
        // next.
        QString error;
        EXPECT_EQ(currentPassExpiry(c.pass, zagreb(), &error), c.expected) << c.name;
        EXPECT_EQ(!error.isEmpty(), c.reportsError) << c.name;
    }
    // customFields wins over templateFields.
    Map both = passWith("customFields", "2025-05-31");
    // The second date is valid too, so the result shows precedence and not a fallback after a
    // failed read.
    both.set("templateFields", Map{{"validUntil", "2026-01-01"}});
    EXPECT_EQ(currentPassExpiry(both, zagreb()), local(2025, 5, 31));
}

TEST(RenewPassRules, CustomFieldsByPlanKind)
{
    const QDateTime expiry = local(2025, 7, 31, 23, 59);
    const std::string date = "2025-07-31T23:59:00.000+02:00";
    // The passes differ in what customFields holds: a membershipType marks one that had a plan,
    // which matters only when the renewal itself has none.
    const Map planPass{{"customFields", Map{{"membershipType", "Monthly"}}}};
    const Map plainPass{{"customFields", Map{{"email", "a@b.test"}}}};

    // Numbers and the employee flag are written as strings, and the 3 arrivals passed in are
    // carried over.
    const Map counted = renewalCustomFields(plan(MembershipType::timeWithQuantity, 10), 3, expiry, planPass);
    EXPECT_EQ(keysOf(counted), (std::vector<std::string>{"membershipType", "membershipMaxArrivals",
                                                         "membershipArrivals", "isEmployeePass", "validUntil"}));
    EXPECT_EQ(counted.find("membershipType")->asString(), "Ten visits");
    EXPECT_EQ(counted.find("membershipMaxArrivals")->asString(), "10");
    EXPECT_EQ(counted.find("membershipArrivals")->asString(), "3");
    EXPECT_EQ(counted.find("isEmployeePass")->asString(), "false");
    EXPECT_EQ(counted.find("validUntil")->asString(), date);

    // A staff pass gets a dash for its date even though an expiry was passed in.
    const Map staff = renewalCustomFields(plan(MembershipType::employee), 0, expiry, planPass);
    EXPECT_EQ(staff.find("membershipArrivals")->asString(), "-");
    EXPECT_EQ(staff.find("isEmployeePass")->asString(), "true");
    EXPECT_EQ(staff.find("validUntil")->asString(), "-");

    // Without a quantity there is nothing to count, so the 5 arrivals passed in are dropped for a
    // dash.
    const Map timeOnly = renewalCustomFields(plan(MembershipType::timeOnly), 5, expiry, planPass);
    EXPECT_EQ(timeOnly.find("membershipMaxArrivals")->asString(), "-");
    EXPECT_EQ(timeOnly.find("membershipArrivals")->asString(), "-");
    EXPECT_EQ(timeOnly.find("validUntil")->asString(), date);

    // Without a plan a plan pass loses its plan name; a plain pass only gets its date.
    const Map cleared = renewalCustomFields(std::nullopt, 0, expiry, planPass);
    // The key is present with a null value. Leaving it out would not clear anything, because
    // renewedCustomFields keeps every key of the pass that the renewal does not name.
    EXPECT_TRUE(cleared.find("membershipType")->isNull());
    EXPECT_EQ(cleared.find("membershipArrivals")->asString(), "-");
    EXPECT_EQ(cleared.find("validUntil")->asString(), date);
    const Map plain = renewalCustomFields(std::nullopt, 0, expiry, plainPass);
    // The plain pass is also given isEmployeePass, but none of the membership keys.
    EXPECT_EQ(keysOf(plain), (std::vector<std::string>{"validUntil", "isEmployeePass"}));
}

TEST(RenewPassRules, ARenewalSendsThePassesWholeCustomFieldsWithItsOwnKeysOver)
{
    const Map pass{{"customFields", Map{{"email", "ana@example.test"},
                                        {"membershipType", "Monthly"},
                                        {"membershipArrivals", "7"},
                                        {"phone", "+38591000000"}}}};
    const Map renewal{{"membershipType", Value()}, {"membershipArrivals", "-"}, {"validUntil", "2025-07-31"}};
    // Keys already on the pass keep their place and take the renewal's value, and new ones such as
    // validUntil are added at the end. Email and phone, which the renewal does not mention, must
    // survive.
    const Map sent = renewedCustomFields(pass, renewal);
    EXPECT_EQ(keysOf(sent),
              (std::vector<std::string>{"email", "membershipType", "membershipArrivals", "phone", "validUntil"}));
    EXPECT_EQ(sent.find("email")->asString(), "ana@example.test");
    EXPECT_EQ(sent.find("phone")->asString(), "+38591000000");
    // Null replaces "Monthly"; the merge must not skip it as if no value had been given.
    EXPECT_TRUE(sent.find("membershipType")->isNull());
    EXPECT_EQ(sent.find("membershipArrivals")->asString(), "-");
    EXPECT_EQ(renewedCustomFields(Map(), renewal), renewal) << "a pass without customFields sends the renewal's";
}

TEST(RenewPassRules, AStaffRenewalHandsOnTheFirstDayAHundredYearsOn)
{
    const qint64 now = local(2025, 6, 15, 10).toMSecsSinceEpoch();
    const QDateTime chosen = local(2125, 6, 15);
    // The chosen 15 June 2125 is not handed on for staff: the result is 1 January of the year a
    // hundred after now. The other two calls return the chosen date unchanged.
    EXPECT_EQ(renewalExpiry(plan(MembershipType::employee), chosen, now, zagreb()), local(2125, 1, 1));
    EXPECT_EQ(renewalExpiry(plan(MembershipType::timeOnly), chosen, now, zagreb()), chosen);
    EXPECT_EQ(renewalExpiry(std::nullopt, chosen, now, zagreb()), chosen);
}

} // namespace

TEST(RenewPassRules, CompactCustomFieldsByPlanKind)
{
    struct Case {
        const char* name;
        MembershipPlan plan;
        const char* staff;
        const char* arrivals;
        const char* maximum;
        bool dated;
    };
    // A quantity that is missing or below one is written as 999, and arrivals start at "0" for
    // each plan with a quantity. Staff and time-only plans get dashes for both.
    const Case cases[] = {
        {"staff", plan(MembershipType::employee), "true", "-", "-", false},
        {"quantity without a number", plan(MembershipType::timeWithQuantity), "false", "0", "999", true},
        {"quantity below one", plan(MembershipType::timeWithQuantity, 0), "false", "0", "999", true},
        {"quantity of ten", plan(MembershipType::timeWithQuantity, 10), "false", "0", "10", true},
        {"time only", plan(MembershipType::timeOnly), "false", "-", "-", true},
    };
    const QDateTime expiry = local(2025, 4, 6, 9, 30);
    for (const Case& c : cases) {
        // Adds the case name to every failure in this round, so the checks below need no message
        // of their own.
        SCOPED_TRACE(c.name);
        const Map fields = compactRenewalCustomFields(c.plan, expiry);
        EXPECT_EQ(fields.find("membershipType")->asString(), "Ten visits");
        EXPECT_EQ(fields.find("isEmployeePass")->asString(), c.staff);
        EXPECT_EQ(fields.find("membershipArrivals")->asString(), c.arrivals);
        EXPECT_EQ(fields.find("membershipMaxArrivals")->asString(), c.maximum);
        // The expected text comes from the same formatter, so this checks that the expiry is
        // written and not how it looks. The literal form is pinned in CustomFieldsByPlanKind.
        EXPECT_EQ(fields.find("validUntil")->asString(),
                  c.dated ? DateFormatter::formatDateTimeWithLocalTimezone(expiry).toStdString() : "-");
    }
}

TEST(RenewPassRules, AfterAnExpiryWithoutATimeTheNewMonthStartsTheNextDay)
{
    const Map pass = passWith("customFields", "2025-03-05");
    // Now lies before the expiry, so the result must come from the expiry: the pass covers 5
    // March, and the new period begins at midnight on the 6th. One month later is 6 April.
    const qint64 now = local(2025, 3, 1, 12).toMSecsSinceEpoch();
    const QDateTime start =
        effectiveMembershipStart(kStartAfterExpiry, std::nullopt, currentPassExpiry(pass, zagreb()), now, zagreb());
    EXPECT_EQ(start, local(2025, 3, 6));
    const QDateTime end = membershipExpiration(MembershipType::timeOnly, 1, DurationUnit::month, start, zagreb());
    EXPECT_EQ(end.date(), QDate(2025, 4, 6));

    // The staff dash gives no expiry to follow, so the start is now itself, with its time of 12:00
    // and not cut to midnight.
    const Map staff = passWith("customFields", "-");
    EXPECT_EQ(
        effectiveMembershipStart(kStartAfterExpiry, std::nullopt, currentPassExpiry(staff, zagreb()), now, zagreb())
            .toMSecsSinceEpoch(),
        now);
}

TEST(RenewPassRules, CompactPlanLabelsCountTheDurationByEachLanguagesRules)
{
    struct Case {
        const char* locale;
        qint64 duration;
        DurationUnit unit;
        const char16_t* expected;
    };
    // Polish and Czech change the word with the number, as in 2 lata but 5 lat. Arabic writes one
    // and two days without a digit and wraps the inserted parts in the direction isolates U+2068
    // and U+2069, so the invisible characters are part of the expected text. Japanese uses
    // full-width brackets without a space.
    const Case cases[] = {
        {"en", 1, DurationUnit::month, u"Gold (1 month)"},
        {"en", 3, DurationUnit::month, u"Gold (3 months)"},
        {"en", 2, DurationUnit::week, u"Gold (2 weeks)"},
        {"pl", 5, DurationUnit::year, u"Gold (5 lat)"},
        {"pl", 2, DurationUnit::year, u"Gold (2 lata)"},
        {"cs", 2, DurationUnit::day, u"Gold (2 dny)"},
        {"cs", 3, DurationUnit::month, u"Gold (3 měsíce)"},
        {"cs", 2, DurationUnit::year, u"Gold (2 roky)"},
        {"cs", 1, DurationUnit::day, u"Gold (1 den)"},
        {"sl", 2, DurationUnit::day, u"Gold (2 dneva)"},
        {"sl", 3, DurationUnit::month, u"Gold (3 meseci)"},
        {"sl", 2, DurationUnit::year, u"Gold (2 leti)"},
        {"ar", 1, DurationUnit::day, u"\u2068Gold\u2069 (\u2068يوم واحد\u2069)"},
        {"ar", 2, DurationUnit::day, u"\u2068Gold\u2069 (\u2068يومان\u2069)"},
        {"ar", 11, DurationUnit::day, u"\u2068Gold\u2069 (\u2068\u206811\u2069 يومًا\u2069)"},
        {"fr", 1, DurationUnit::year, u"Gold (1 an)"},
        {"es", 1, DurationUnit::day, u"Gold (1 día)"},
        {"tr", 1, DurationUnit::day, u"Gold (1 gün)"},
        {"ja", 1, DurationUnit::day, u"Gold（1日）"},
    };
    // Hides the plan() helper within this test. The one object is reused, with duration and unit
    // set anew for each case.
    MembershipPlan plan;
    plan.name = QStringLiteral("Gold");
    for (const Case& c : cases) {
        const std::unique_ptr<AppLocalizations> texts =
            lookupAppLocalizations(AppLocale(QString::fromLatin1(c.locale)));
        plan.duration = c.duration;
        plan.durationUnit = c.unit;
        EXPECT_EQ(compactPlanLabel(*texts, plan), QString::fromUtf16(c.expected)) << c.locale << " " << c.duration;
    }
}
