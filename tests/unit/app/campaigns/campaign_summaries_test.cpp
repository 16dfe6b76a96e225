/*
 * Stored trigger and audience JSON is turned into short sentences for people, in English and
 * Polish. Each test parses a literal, hands it to a summary function together with a language, and
 * compares the exact wording. Unknown or incomplete data must still give readable text, so many
 * cases leave out a key or use a wrong type. The local zone is fixed because one-time triggers
 * show their UTC moment in local time.
 */
#include "app/l10n/app_localizations.h"
#include "app/models/audience_field_catalog.h"
#include "app/utils/campaign_summaries.h"
#include "platform/async/local_zone.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

class CampaignSummariesTest : public ::testing::Test {
protected:
    ScopedLocalZone zone_{QByteArray("Europe/Zagreb")};
    std::unique_ptr<AppLocalizations> en_ = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    std::unique_ptr<AppLocalizations> pl_ = lookupAppLocalizations(AppLocale(QStringLiteral("pl")));
};

// The result is dereferenced without a check, so the text has to be valid JSON.
Json parsed(const char* text)
{
    return *parseJson(std::string_view(text));
}

TEST_F(CampaignSummariesTest, DescribesEveryTrigger)
{
    // A null polish means that the case is checked in English alone.
    struct Case {
        const char* trigger;
        const char* english;
        const char* polish;
    };
    // 08:30Z shows as 09:30 in Zagreb, and a date that cannot be read drops to "One-time".
    // Negative offsets read as before and positive ones as after; a missing offset means the day
    // itself. Weekdays 1 and 3 are Monday and Wednesday. A missing month day becomes 1 and a
    // missing send time 09:00. An anchor, frequency or threshold field outside the known ones
    // gives "Unknown trigger".
    const Case cases[] = {
        {R"({"type":"scheduled_once","sendAt":"2026-03-05T08:30:00.000Z"})", "Once, Mar 5 09:30", nullptr},
        {R"({"type":"scheduled_once","sendAt":"soon"})", "One-time", nullptr},
        {R"({"type":"relative_date","anchor":"birthday"})", "Every year on birthday", nullptr},
        {R"({"type":"relative_date","anchor":"birthday","offsetDays":-3})", "3 days before birthday", nullptr},
        {R"({"type":"relative_date","anchor":"birthday","offsetDays":2})", "2 days after birthday", nullptr},
        {R"({"type":"relative_date","anchor":"pass_expiry","offsetDays":-1})", "1 day before expiry",
         "1 dzień przed wygaśnięciem"},
        {R"({"type":"relative_date","anchor":"pass_expiry","offsetDays":-5})", "5 days before expiry",
         "5 dni przed wygaśnięciem"},
        {R"({"type":"relative_date","anchor":"pass_expiry"})", "On expiry", nullptr},
        {R"({"type":"relative_date","anchor":"signup"})", "Unknown trigger", "Nieznany wyzwalacz"},
        {R"({"type":"recurring","freq":"daily","sendTimeLocal":"07:00"})", "Every day at 07:00", nullptr},
        {R"({"type":"recurring","freq":"weekly","sendTimeLocal":"09:00","byWeekday":[1,3]})",
         "Every Monday, Wednesday at 09:00", "Co tydzień: poniedziałek, środa, o 09:00"},
        {R"({"type":"recurring","freq":"weekly"})", "Every  at 09:00", nullptr},
        {R"({"type":"recurring","freq":"monthly","sendTimeLocal":"10:00"})", "Monthly on day 1 at 10:00", nullptr},
        {R"({"type":"recurring","freq":"yearly"})", "Unknown trigger", nullptr},
        {R"({"type":"event","event":"pass_created"})", "When added to wallet", nullptr},
        {R"({"type":"event","event":"field_threshold","params":{"field":"pointsBalance","value":250}})",
         "When points reach 250", nullptr},
        {R"({"type":"event","event":"field_threshold","params":{"field":"stampCount","value":5}})",
         "When stamps reach 5", nullptr},
        {R"({"type":"event","event":"field_threshold","params":{"field":"visits","value":5}})", "Unknown trigger",
         nullptr},
        {R"({})", "Unknown trigger", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(triggerSummaryFromMap(parsed(c.trigger), *en_).toStdString(), c.english) << c.trigger;
        // Comparing a string with a null pointer is undefined, so cases without Polish text must
        // skip this.
        if (c.polish != nullptr) {
            EXPECT_EQ(triggerSummaryFromMap(parsed(c.trigger), *pl_).toStdString(), c.polish) << c.trigger;
        }
    }
}

TEST_F(CampaignSummariesTest, LabelsEveryClause)
{
    struct Case {
        const char* clause;
        const char* english;
    };
    // A value that is missing or has the wrong type shows as "?", and a missing op reads as "is".
    // A missing installed flag counts as not installed. Relative dates take their direction from
    // the sign: -7 is "7 days ago" and 7 is "7 days from now". An unknown field such as visits
    // appears under its raw name, and an unknown type is named after "Rule:".
    const Case cases[] = {
        {R"({"type":"all"})", "All members"},
        {R"({"type":"wallet","walletType":"google"})", "Wallet is google"},
        {R"({"type":"wallet"})", "Wallet is ?"},
        {R"({"type":"plan","membershipPlanId":"plan-gold"})", "Plan is plan-gold"},
        {R"({"type":"points","op":"lte","value":20})", "Points at most 20"},
        {R"({"type":"points","value":"many"})", "Points is ?"},
        {R"({"type":"install_status","installed":true})", "Pass is installed on a device"},
        {R"({"type":"install_status"})", "Pass is not installed on a device"},
        {R"({"type":"signup_window","days":14})", "Signed up in the last 14 days"},
        {R"({"type":"expiring_window","days":"x"})", "Expires within ? days"},
        {R"({"type":"field","field":"lastScanAt","op":"lt","valueType":"date_relative","value":-7})",
         "Last scan before 7 days ago"},
        {R"({"type":"field","field":"lastScanAt","op":"lt","valueType":"date_relative","value":7})",
         "Last scan before 7 days from now"},
        {R"({"type":"field","field":"validUntilTimestamp","op":"gt","valueType":"date_relative","value":-1})",
         "Expiry date after 1 day ago"},
        {R"({"type":"field","field":"pointsBalance","op":"gte","valueType":"number","value":0})", "Points at least 0"},
        {R"({"type":"field","field":"visits","op":"lt","valueType":"number","value":3})", "visits less than 3"},
        {R"({"type":"field","field":"walletType","valueType":"string","value":"apple"})", "Wallet is apple"},
        {R"({"type":"segment"})", "Rule: segment"},
        {R"({"walletType":"apple"})", "Unknown rule"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(audienceClauseLabel(parsed(c.clause), *en_).toStdString(), c.english) << c.clause;
    }
    // The sign and plural handling has to hold in Polish as well, where "7 dni temu" follows the
    // operator.
    const Json days =
        parsed(R"({"type":"field","field":"lastScanAt","op":"lt","valueType":"date_relative","value":-7})");
    EXPECT_EQ(audienceClauseLabel(days, *pl_).toStdString(), "Ostatnie skanowanie przed 7 dni temu");
    // The bare string is no clause and is skipped, so three entries give two labels.
    EXPECT_EQ(audienceClauseLabels(parsed(R"([{"type":"all"}, "x", {"type":"plan","membershipPlanId":"p"}])"), *en_),
              (QStringList{"All members", "Plan is p"}));
}

TEST_F(CampaignSummariesTest, SumsUpTheAudienceWithItsSize)
{
    // A single clause is summed up by its own label, while two clauses become a count of rules.
    // The size is added when a number is passed in.
    const Json all = parsed(R"([{"type":"all"}])");
    const Json custom =
        parsed(R"([{"type":"field","field":"pointsBalance","op":"gt","valueType":"number","value":5}])");
    const Json two = parsed(R"([{"type":"wallet","walletType":"apple"},{"type":"points","op":"gte","value":10}])");
    EXPECT_EQ(audienceSummaryFromClauses(all, *en_), QStringLiteral("All members"));
    // The noun follows the number in each language: 1 gives "person" and "osoba", 12 gives
    // "people" and 5 gives "osób".
    EXPECT_EQ(audienceSummaryFromClauses(all, *en_, 1), QStringLiteral("All members · ~1 person"));
    EXPECT_EQ(audienceSummaryFromClauses(all, *en_, 12), QStringLiteral("All members · ~12 people"));
    EXPECT_EQ(audienceSummaryFromClauses(all, *pl_, 1), QStringLiteral("Wszyscy członkowie · ~1 osoba"));
    EXPECT_EQ(audienceSummaryFromClauses(all, *pl_, 5), QStringLiteral("Wszyscy członkowie · ~5 osób"));
    // A clause of type field has no estimate, so the 40 passed in is replaced by a note. This fits
    // the count filters, which drop such clauses.
    EXPECT_EQ(audienceSummaryFromClauses(custom, *en_, 40),
              QStringLiteral("Points more than 5 · size not estimated for custom rules"));
    EXPECT_EQ(audienceSummaryFromClauses(two, *en_, 3), QStringLiteral("2 audience rules · ~3 people"));
    // An empty list is reported as zero rules and is not taken to mean all members.
    EXPECT_EQ(audienceSummaryFromClauses(Json::array(), *en_), QStringLiteral("0 audience rules"));
}

TEST_F(CampaignSummariesTest, NamesOperatorsByFieldKind)
{
    // The same operator is worded by field type: "lte" is "on or before" for dates and "at most"
    // for numbers.
    EXPECT_EQ(opLabel(QStringLiteral("lte"), AudienceFieldType::date, *en_), QStringLiteral("on or before"));
    EXPECT_EQ(opLabel(QStringLiteral("lte"), AudienceFieldType::number, *en_), QStringLiteral("at most"));
    EXPECT_EQ(opLabel(QStringLiteral("contains"), AudienceFieldType::string, *en_), QStringLiteral("contains"));
    // An operator without a label is shown as it was given.
    EXPECT_EQ(opLabel(QStringLiteral("near"), AudienceFieldType::string, *en_), QStringLiteral("near"));
    // No field name at all gives "Unknown field", unlike an unknown name, which a clause label
    // shows as it stands.
    EXPECT_EQ(audienceFieldLabel(std::nullopt, *en_), QStringLiteral("Unknown field"));
    EXPECT_EQ(audienceFieldLabel(QStringLiteral("deviceCount"), *en_), QStringLiteral("Installed devices"));
}

} // namespace
} // namespace merovin
