/*
 * Tables of inputs and expected results for the rules behind onboarding, the stored profile, the
 * settings pages and launch at login. The rules are called directly with plain values, and the
 * current time is passed in where it matters, so results do not depend on the real clock, a
 * network or stored data. Most tests loop over a local table of cases, so a new rule usually means
 * a new row.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/startup_state.h"
#include "app/screens/settings/settings_rules.h"
#include "app/services/auth/onboarding_profile.h"
#include "app/services/launch_at_login/run_entry_store.h"
#include "app/services/onboarding/onboarding_gate.h"
#include "platform/json/document_value.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using firestore::Map;
using firestore::Value;

TEST(OnboardingGate, DocumentAccountAndFirstHourDecide)
{
    // Times are in milliseconds. The OAuth account was created two hours before now, the fresh
    // password account 59:59 before, and the old one exactly an hour before.
    const qint64 now = 1'700'000'000'000;
    const OnboardingAccount oauth{true, now - 7'200'000};
    const OnboardingAccount freshPassword{false, now - 3'599'000};
    const OnboardingAccount oldPassword{false, now - 3'600'000};
    const OnboardingAccount unknownAge{false, std::nullopt};
    struct Case {
        const char* what;
        bool readFailed;
        std::optional<Map> document;
        std::optional<OnboardingAccount> account;
        bool expected;
    };
    // A document that was read decides alone, and only the boolean true asks for onboarding: "yes"
    // or a missing flag does not, even for a fresh account. Without a document an OAuth account
    // needs onboarding even after two hours, while a password account does only in its first hour,
    // with exactly 3'600'000 ms already outside. After a failed read only the age counts, so the
    // OAuth account is refused there. An unknown age or no account gives false.
    const Case cases[] = {
        {"flag true", false, Map{{"needsOnboarding", true}}, oldPassword, true},
        {"flag false", false, Map{{"needsOnboarding", false}}, oauth, false},
        {"flag not a boolean", false, Map{{"needsOnboarding", "yes"}}, freshPassword, false},
        {"no flag", false, Map{{"companyName", "Shop"}}, freshPassword, false},
        {"no document, OAuth", false, std::nullopt, oauth, true},
        {"no document, created 59:59 ago", false, std::nullopt, freshPassword, true},
        {"no document, created an hour ago", false, std::nullopt, oldPassword, false},
        {"no document, unknown age", false, std::nullopt, unknownAge, false},
        {"no document, nobody signed in", false, std::nullopt, std::nullopt, false},
        {"read failed, fresh", true, std::nullopt, freshPassword, true},
        {"read failed, OAuth an hour old", true, std::nullopt, oauth, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(needsOnboardingFrom(c.readFailed, c.document, c.account, now), c.expected) << c.what;
    }
}

TEST(OnboardingGate, PrefillAndDialCodeFollowTheCountry)
{
    // Text is trimmed, and what is blank afterwards counts as missing. A value of the wrong type,
    // such as the number 7 for the country, is dropped as missing and raises no error.
    const OnboardingPrefill prefill =
        onboardingPrefillFrom(Map{{"companyName", "  Shop  "}, {"phone", "   "}, {"country", 7}});
    EXPECT_EQ(prefill.companyName, QStringLiteral("Shop"));
    EXPECT_EQ(prefill.phone, std::nullopt);
    EXPECT_EQ(prefill.country, std::nullopt);
    EXPECT_TRUE(onboardingPrefillFrom(Map{}).isEmpty());

    const std::optional<QString> hr = QStringLiteral("+385");
    const std::optional<QString> si = QStringLiteral("+386");
    struct Case {
        const char* phone;
        std::optional<QString> oldCode;
        std::optional<QString> newCode;
        const char* expected;
    };
    // The new code replaces the old one at the start of the number or fills an empty field:
    // "+38591234" keeps "91234" and becomes "+38691234". A number that does not start with the old
    // code, like "091234", is left alone. So is a phone when the new country has no code.
    const Case cases[] = {
        {"", hr, si, "+386"},           {"+385", hr, si, "+386"},
        {" +385 ", hr, si, "+386"},     {"+38591234", hr, si, "+38691234"},
        {"091234", hr, si, "091234"},   {"+385", hr, std::nullopt, "+385"},
        {"", std::nullopt, si, "+386"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(phoneAfterCountryChange(QString::fromLatin1(c.phone), c.oldCode, c.newCode),
                  QString::fromLatin1(c.expected))
            << c.phone;
    }
}

TEST(OnboardingProfile, NamesSplitAndBlankPhoneIsNull)
{
    // A single name fills displayName and firstName, and lastName is an empty string, while a
    // blank phone is stored as null. The flag needsOnboarding is written as false, which is what
    // makes needsOnboardingFrom answer false for this document later. The 42 passed in ends up in
    // "updated".
    const Map one = onboardingProfileMap(
        {QStringLiteral(" Shop "), QStringLiteral("HR"), QStringLiteral(" Ana "), QStringLiteral("  "), QString()}, 42);
    EXPECT_EQ(one, (Map{{"companyName", "Shop"},
                        {"displayName", "Ana"},
                        {"firstName", "Ana"},
                        {"lastName", ""},
                        {"phone", nullptr},
                        {"country", "HR"},
                        {"needsOnboarding", false},
                        {"updated", 42}}));
    // The first word becomes the first name and the rest the last name. The double space inside is
    // reduced to one, so "Marija  Horvat" is stored as "Marija Horvat".
    const Map three = onboardingProfileMap({QStringLiteral("Shop"),
                                            QStringLiteral("HR"),
                                            QStringLiteral("Ana Marija  Horvat"),
                                            QStringLiteral("+3851"),
                                            {}},
                                           1);
    EXPECT_EQ(*three.find("firstName"), Value("Ana"));
    EXPECT_EQ(*three.find("lastName"), Value("Marija Horvat"));
    EXPECT_EQ(*three.find("phone"), Value("+3851"));
}

TEST(SettingsRules, TablesOfTheSettingsPages)
{
    // The options 15 and 120 are kept, while a value outside the options, 0 or nothing stored all
    // fall back to 30.
    for (const auto& [stored, expected] : std::vector<std::pair<std::optional<qint64>, int>>{
             {15, 15}, {120, 120}, {45, 30}, {std::nullopt, 30}, {0, 30}}) {
        EXPECT_EQ(repeatTapWindowOption(stored), expected);
    }
    EXPECT_TRUE(showEmployeesRow(QStringLiteral("membership")));
    // No value shows the row as well; of the inputs tried, only "loyalty" hides it.
    EXPECT_TRUE(showEmployeesRow(std::nullopt));
    EXPECT_FALSE(showEmployeesRow(QStringLiteral("loyalty")));
    // One "loyalty" entry in the list is enough, whatever stands beside it.
    EXPECT_TRUE(showStampOnEveryTapToggle({QStringLiteral("membership"), QStringLiteral("loyalty")}));
    EXPECT_FALSE(showStampOnEveryTapToggle({QStringLiteral("membership")}));

    const TemplateList records = {TemplateRecord{{"id", "t1"}, {"name", "One"}},
                                  TemplateRecord{{"id", "t2"}, {"name", "Two"}},
                                  TemplateRecord{{"id", "t3"}, {"name", "Three"}}};
    // An id without a record is not counted, so "x" drops out and 2 remain. Duplicates are not
    // merged: "t1" given twice also counts as 2.
    EXPECT_EQ(activeTemplateCount({QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("x")}, records), 2);
    EXPECT_EQ(activeTemplateCount({QStringLiteral("t1"), QStringLiteral("t1")}, records), 2);

    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const QStringList order = {QStringLiteral("t3"), QStringLiteral("t1"), QStringLiteral("t2")};
    const QString base = texts->readerAppleSlotsExcluded(QStringLiteral("Two"));
    // The first two calls show no warning: one has the flag off, the other an empty first list.
    // With the flag on, "t2", last in the order and absent from the fifth argument, gives one
    // sentence with its name. "t3" is absent there too but comes first in the order, so the second
    // sentence is appended after a space.
    EXPECT_EQ(appleSlotsWarningText(*texts, {QStringLiteral("t2")}, false, order,
                                    {QStringLiteral("t3"), QStringLiteral("t1")}, records),
              std::nullopt);
    EXPECT_EQ(appleSlotsWarningText(*texts, {}, true, order, {QStringLiteral("t3"), QStringLiteral("t1")}, records),
              std::nullopt);
    EXPECT_EQ(appleSlotsWarningText(*texts, {QStringLiteral("t2")}, true, order,
                                    {QStringLiteral("t3"), QStringLiteral("t1")}, records),
              base);
    EXPECT_EQ(appleSlotsWarningText(*texts, {QStringLiteral("t3")}, true, order,
                                    {QStringLiteral("t1"), QStringLiteral("t2")}, records),
              texts->readerAppleSlotsExcluded(QStringLiteral("Three")) + QLatin1Char(' ') +
                  texts->readerAppleSlotsActiveFirst());

    EXPECT_EQ(installedVersionText(QStringLiteral("1.4.0"), QStringLiteral("88")), QStringLiteral("1.4.0 (88)"));
    // An empty build number drops the parentheses along with it.
    EXPECT_EQ(installedVersionText(QStringLiteral("1.4.0"), QString()), QStringLiteral("1.4.0"));
}

TEST(LaunchAtLogin, HostAnswersAndTheStoredEntry)
{
    struct Case {
        std::optional<QString> answer;
        StartupState state;
    };
    // Matching is exact, so "Enabled" with a capital is unavailable, just like no answer. Enabled
    // by policy is folded into enabled, but the three disabled answers stay distinct.
    const Case cases[] = {
        {QStringLiteral("enabled"), StartupState::enabled},
        {QStringLiteral("enabledByPolicy"), StartupState::enabled},
        {QStringLiteral("disabled"), StartupState::disabled},
        {QStringLiteral("disabledByUser"), StartupState::disabledByUser},
        {QStringLiteral("disabledByPolicy"), StartupState::disabledByPolicy},
        {QStringLiteral("Enabled"), StartupState::unavailable},
        {std::nullopt, StartupState::unavailable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseStartupState(c.answer), c.state) << c.answer.value_or(QStringLiteral("none")).toStdString();
    }
    // The quotes keep a path with a space together as one argument.
    EXPECT_EQ(quotedExecutablePath(QStringLiteral("/opt/Merovin App/merovin")),
              QStringLiteral("\"/opt/Merovin App/merovin\""));
    // Two layers of escaping apply in a desktop entry. Quoting in Exec puts a backslash before "$"
    // and the double quote, and the escaping of string values then doubles that backslash. The
    // expected text therefore has two backslashes before each of them, written as four in this
    // literal.
    EXPECT_TRUE(xdgAutostartEntry(QStringLiteral("/opt/My $App/mero\"vin"))
                    .contains(QStringLiteral("Exec=\"/opt/My \\\\$App/mero\\\\\"vin\"\n")));
}

} // namespace
} // namespace merovin
