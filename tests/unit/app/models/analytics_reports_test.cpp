/*
 * Feeds JSON answers to the loyalty and template report readers and checks what becomes of absent,
 * mistyped and fractional values. Each literal goes through parsed() into a fromJson call, and the
 * resulting report is compared whole or field by field. The loyalty reader replaces values it
 * cannot use with defaults, while the template reader turns numeric ids into text and throws on a
 * numeric range key. The tests share no state, so their order does not matter.
 */
#include "app/models/analytics/analytics_json.h"
#include "app/models/analytics/loyalty_analytics.h"
#include "app/models/analytics/template_analytics.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

Json parsed(const char* text)
{
    // The result is dereferenced directly, so callers must pass well-formed JSON.
    return *parseJson(std::string_view(text));
}

TEST(AnalyticsReportsTest, AnEmptyLoyaltyAnswerReadsAsDefaults)
{
    const LoyaltyAnalytics report = LoyaltyAnalytics::fromJson(Json::object());
    EXPECT_EQ(report, LoyaltyAnalytics{});
    // These lines pin the defaults themselves. The comparison above would still pass if a default
    // changed, because both sides would change with it.
    EXPECT_EQ(report.range, LoyaltyRange::d30);
    EXPECT_FALSE(report.stamps || report.points || report.cardSize || report.kpis.members);
    EXPECT_TRUE(report.trend.isEmpty() && report.peakTimes.isEmpty() && report.locations.isEmpty());
    EXPECT_FALSE(report.funnel || report.wallet || report.rewards || report.segments || report.lists ||
                 report.topMembers);
    EXPECT_EQ(TemplateAnalytics::fromJson(Json::object()), TemplateAnalytics{});
}

TEST(AnalyticsReportsTest, RangeKeysProgrammeAndKpisReadLeniently)
{
    // The text "yes" is not a boolean and reads as false, and 10.7 is cut to 10. A bare 3 is not a
    // KPI object, so members stays absent, whereas an empty object counts as present and gives a
    // default KPI.
    const LoyaltyAnalytics report = LoyaltyAnalytics::fromJson(parsed(R"({
        "range": {"key": "90d", "granularity": "day"},
        "template": {"programme": {"stamps": true, "points": "yes", "cardSize": 10.7}},
        "kpis": {"visits": {"value": 12, "previous": 7.5}, "members": 3, "newMembers": {}},
        "scope": "location", "tracking": {"partialSince": "2024-03-05"}})"));
    EXPECT_EQ(report.range, LoyaltyRange::d90);
    EXPECT_TRUE(report.stamps);
    EXPECT_FALSE(report.points);
    EXPECT_EQ(report.cardSize, 10);
    EXPECT_EQ(report.kpis.visits, (LoyaltyKpi{12, 7.5}));
    EXPECT_EQ(report.kpis.members, std::nullopt);
    EXPECT_EQ(report.kpis.newMembers, (LoyaltyKpi{}));
    EXPECT_TRUE(report.locationScope);
    EXPECT_EQ(report.partialSince, QStringLiteral("2024-03-05"));
    // An unknown key ends in the same 30 day default as a missing range.
    EXPECT_EQ(LoyaltyAnalytics::fromJson(parsed(R"({"range": {"key": "12d"}})")).range, LoyaltyRange::d30);
}

TEST(AnalyticsReportsTest, TrendAndPeakFixturesKeepOnlyWhatReads)
{
    // Buckets that are empty or not objects are dropped, but peak rows and cells keep their
    // positions: "x" becomes 0, 2.7 becomes 2, and the row that is not an array becomes an empty
    // list.
    const LoyaltyAnalytics report = LoyaltyAnalytics::fromJson(parsed(R"({
        "trend": {"buckets": [{}, 4, {"t": "2024-03-01", "visits": 3.9}]},
        "peakTimes": [[1, "x", 2.7], "row"]})"));
    ASSERT_EQ(report.trend.size(), 1);
    EXPECT_EQ(report.trend[0].t, QStringLiteral("2024-03-01"));
    EXPECT_EQ(report.trend[0].visits, 3);
    EXPECT_EQ(report.peakTimes, (QList<QList<int>>{{1, 0, 2}, {}}));
}

TEST(AnalyticsReportsTest, NumericBucketAndLocationIdsAreTextOnlyInTheTemplateReport)
{
    const char* answer = R"({"trend": {"buckets": [{"t": 20240301, "visits": 1, "checkIns": 2}]},
                            "locations": [{"id": 7, "name": "Hall", "visits": 4, "checkIns": 5}]})";
    const LoyaltyAnalytics loyalty = LoyaltyAnalytics::fromJson(parsed(answer));
    const TemplateAnalytics templates = TemplateAnalytics::fromJson(parsed(answer));
    EXPECT_EQ(loyalty.trend[0].t, QString());
    EXPECT_EQ(loyalty.locations[0].id, QString());
    EXPECT_EQ(templates.trend[0].t, QStringLiteral("20240301"));
    EXPECT_EQ(templates.locations[0].id, QStringLiteral("7"));
    EXPECT_EQ(templates.locations[0].checkIns, 5);

    EXPECT_THROW(TemplateAnalytics::fromJson(parsed(R"({"range": {"key": 90}})")), AnalyticsFormatError);
    // The number 90 is not taken for "90d" here either; it falls back to 30 days without an error.
    EXPECT_EQ(LoyaltyAnalytics::fromJson(parsed(R"({"range": {"key": 90}})")).range, LoyaltyRange::d30);
}

TEST(AnalyticsReportsTest, MemberSummariesReadTheirOptionalFields)
{
    const LoyaltyAnalytics report = LoyaltyAnalytics::fromJson(parsed(R"({
        "topMembers": [{"passId": "", "name": "Ana", "stamps": 7.9, "visits": 4, "lastVisitAt": "yesterday"},
                       {"passId": "p-2", "memberId": "m-2", "points": 12.5, "visitsInRange": 2,
                        "lastVisitAt": 1709632800000}],
        "lists": {"atRisk": [{"passId": "p-3"}], "nearReward": "none"}})"));
    ASSERT_TRUE(report.topMembers);
    // An assertion rather than an expectation, since at(0) and at(1) below need both members to
    // exist.
    ASSERT_EQ(report.topMembers->size(), 2);
    const LoyaltyMemberSummary& first = report.topMembers->at(0);
    EXPECT_EQ(first.passId, QString());
    EXPECT_EQ(first.stamps, 7);
    EXPECT_EQ(first.lastVisitAt, std::nullopt);
    const LoyaltyMemberSummary& second = report.topMembers->at(1);
    EXPECT_EQ(second.memberId, QStringLiteral("m-2"));
    // Points keep their fraction, unlike stamps, where 7.9 was cut to 7.
    EXPECT_EQ(second.points, 12.5);
    EXPECT_EQ(second.visitsInRange, 2);
    EXPECT_EQ(second.lastVisitAt->toMSecsSinceEpoch(), 1709632800000);
    ASSERT_TRUE(report.lists);
    EXPECT_EQ(report.lists->atRisk.size(), 1);
    EXPECT_TRUE(report.lists->nearReward.isEmpty());
}

TEST(AnalyticsReportsTest, TemplatePlansAndWalletAreAbsentUnlessTheirShapeFits)
{
    const TemplateAnalytics report = TemplateAnalytics::fromJson(parsed(R"({
        "byPlan": [{"id": "gold", "members": 3}, {}], "wallet": {"apple": 2, "google": 1, "inWallet": 3}})"));
    ASSERT_TRUE(report.byPlan);
    // The empty plan entry is dropped, and the value that was not sent for "gold" stays absent
    // instead of becoming an empty text.
    EXPECT_EQ(*report.byPlan, (QList<TemplatePlanCount>{{QStringLiteral("gold"), std::nullopt, 3}}));
    // Counts that were not sent read as 0, and the 3 sent as inWallet appears in none of the six
    // values.
    EXPECT_EQ(report.wallet, (LoyaltyWallet{2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(TemplateAnalytics::fromJson(parsed(R"({"byPlan": {}, "wallet": []})")).byPlan, std::nullopt);
}

} // namespace
} // namespace merovin
