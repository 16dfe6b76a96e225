/*
 * The rules behind the campaign wizard take a draft or an audience and return a changed copy, a
 * default value or a yes or no. The tests chain them as a user would: pick a type, then a schedule
 * or event kind, then add rules, and check what each choice resets or keeps. Step gates receive
 * the current moment as an argument, so a fixed time in a fixed zone decides what counts as past.
 * The last test reads status, creation time and audience from stored JSON.
 */
#include "app/models/campaign_wizard_rules.h"
#include "platform/async/local_zone.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

class CampaignRulesTest : public ::testing::Test {
protected:
    // Must stay declared before now_, whose initialiser reads the current zone; members are
    // initialised in declaration order.
    ScopedLocalZone zone_{QByteArray("Europe/Zagreb")};
    QDateTime now_ = LocalZone::current().at(QDate(2026, 3, 5), QTime(12, 0));
    // A shared starting point. The rules and copyWith return new drafts, so tests can derive from
    // it freely.
    CampaignDraft fresh_ = CampaignDraft::forTemplate(QStringLiteral("tpl"));
};

TEST_F(CampaignRulesTest, TogglesWeekdaysKeepingOneSortedDay)
{
    struct Case {
        std::vector<int> days;
        int toggled;
        std::vector<int> expected;
    };
    // Toggling the sole day leaves it set, so the list never becomes empty in these cases. Added
    // days land in sorted place: 0 joins {1, 3} as {0, 1, 3}.
    const Case cases[] = {
        {{1}, 1, {1}},
        {{1, 3}, 0, {0, 1, 3}},
        {{1, 3}, 3, {1}},
        {{6}, 2, {2, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toggleCampaignWeekday(fresh_.copyWith({.byWeekday = c.days}), c.toggled).byWeekday, c.expected);
    }
}

TEST_F(CampaignRulesTest, ComputesTheDefaultValues)
{
    const QDateTime start = now_;
    // Whole hours are counted by cutting off the rest, so 25 h 59 min gives 25. The result is held
    // between 1 and 8760, which is 365 days of 24 hours: half an hour and a negative span both
    // give 1, and two years give 8760.
    EXPECT_EQ(visibleUntilHours(start, start.addSecs(30 * 60)), 1);
    EXPECT_EQ(visibleUntilHours(start, start.addSecs(25 * 3600 + 59 * 60)), 25);
    EXPECT_EQ(visibleUntilHours(start, start.addYears(2)), 8760);
    EXPECT_EQ(visibleUntilHours(start, start.addSecs(-7200)), 1);
    struct Stamp {
        std::optional<int> count;
        int threshold;
    };
    // The default is half the stamp count, rounded up: 7 gives 4 and 3 gives 2. A missing or zero
    // count gives 100.
    for (const Stamp& c :
         {Stamp{std::nullopt, 100}, Stamp{0, 100}, Stamp{1, 1}, Stamp{3, 2}, Stamp{7, 4}, Stamp{10, 5}}) {
        // Prints -1 for a missing count, so a failure there can be told from a count of 0.
        EXPECT_EQ(stampThresholdDefault(c.count), c.threshold) << c.count.value_or(-1);
    }
    EXPECT_EQ(endOfLocalDay(now_), LocalZone::current().at(QDate(2026, 3, 5), QTime(23, 59, 59, 999)));
    EXPECT_FALSE(templateOffersExpiryAnchor(std::nullopt));
    EXPECT_FALSE(templateOffersExpiryAnchor(QStringLiteral("loyalty")));
    EXPECT_TRUE(templateOffersExpiryAnchor(QStringLiteral("generic")));
    // A count stored as the floating value 10.0 is still read as 10. With stamp collection
    // switched off the count is ignored, and a null pointer gives no count.
    const Json stamps{{"useStampCollection", true}, {"stampCount", 10.0}};
    EXPECT_EQ(templateStampCountOf(&stamps), 10);
    const Json points{{"useStampCollection", false}, {"stampCount", 10}};
    EXPECT_FALSE(templateStampCountOf(&points));
    EXPECT_FALSE(templateStampCountOf(nullptr));
}

TEST_F(CampaignRulesTest, SelectsTypesKindsAndEvents)
{
    const CampaignDraft ruled = fresh_.copyWith({.audienceClauses = addAudienceRule(fresh_.audienceClauses)});
    // Choosing triggered wipes the custom audience and the schedule kind, while choosing scheduled
    // below keeps the audience.
    const CampaignDraft triggered =
        selectCampaignType(ruled.copyWith({.scheduleKind = QStringLiteral("once")}), QStringLiteral("triggered"));
    EXPECT_EQ(triggered.triggerKind, CampaignTriggerKind::event);
    EXPECT_EQ(triggered.audienceClauses, allMembersAudience());
    EXPECT_FALSE(triggered.scheduleKind);
    const CampaignDraft scheduled = selectCampaignType(ruled, QStringLiteral("scheduled"));
    EXPECT_EQ(scheduled.audienceClauses, ruled.audienceClauses);
    EXPECT_EQ(scheduled.triggerKind, CampaignTriggerKind::oneTime);

    // The recurring choice ends with "09:00" for "9:45", while the once choice below keeps
    // "09:45". The inputs differ in the leading zero as well as in the kind.
    const CampaignDraft recurring =
        selectScheduleKind(fresh_.copyWith({.sendTimeLocal = QStringLiteral("9:45")}), QStringLiteral("recurring"));
    EXPECT_EQ(recurring.triggerKind, CampaignTriggerKind::fixedSchedule);
    EXPECT_EQ(recurring.sendTimeLocal, QStringLiteral("09:00"));
    const CampaignDraft once =
        selectScheduleKind(fresh_.copyWith({.sendTimeLocal = QStringLiteral("09:45")}), QStringLiteral("once"));
    EXPECT_EQ(once.triggerKind, CampaignTriggerKind::oneTime);
    EXPECT_EQ(once.sendTimeLocal, QStringLiteral("09:45"));

    // The last argument is the template's stamp count. It has no effect on points, which start at
    // 100, but halves to 5 when stamps are chosen below.
    const CampaignDraft points = selectEventKind(scheduled, QStringLiteral("points"), 10);
    EXPECT_EQ(points.audienceClauses, allMembersAudience());
    EXPECT_EQ(points.thresholdValue, 100);
    const CampaignDraft kept = points.copyWith({.audienceClauses = ruled.audienceClauses, .thresholdValue = 7});
    // Choosing the kind that is already set changes nothing, so the custom threshold 7 and the
    // audience survive.
    EXPECT_EQ(selectEventKind(kept, QStringLiteral("points"), 10), kept);
    // Going from points to stamps keeps the audience but replaces the threshold, as 7 points would
    // mean nothing in stamps.
    const CampaignDraft stamps = selectEventKind(kept, QStringLiteral("stamps"), 10);
    EXPECT_EQ(stamps.audienceClauses, ruled.audienceClauses);
    EXPECT_EQ(stamps.thresholdValue, 5);
    EXPECT_EQ(selectEventKind(stamps, QStringLiteral("pass_created"), 10).thresholdValue, 5);
}

TEST_F(CampaignRulesTest, AddsRemovesAndReplacesRules)
{
    // The first rule takes the place of the "all" clause instead of joining it, so the size is 1.
    const AudienceClauses one = addAudienceRule(allMembersAudience());
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(toText(one[0]), R"({"type":"field","field":"pointsBalance","op":"gte","valueType":"number","value":0})");
    const AudienceClauses two = addAudienceRule(one);
    EXPECT_EQ(audienceRuleIndices(two), (std::vector<int>{0, 1}));
    // Removing the last rule brings back the all-members clause and not an empty list.
    EXPECT_EQ(removeAudienceRule(one, 0), allMembersAudience());
    EXPECT_EQ(removeAudienceRule(two, 1), one);
    const AudienceClause wallet = newAudienceRule(*audienceFieldNamed(QStringLiteral("walletType")));
    EXPECT_EQ(replaceAudienceRule(two, 1, wallet)[1], wallet);

    struct Default {
        const char* field;
        const char* op;
        Json value;
    };
    // Date fields start at -30, a relative number of days. The two counts differ: stampCount
    // starts with "gte" and deviceCount with "gt", both at 0.
    for (const Default& c : {Default{"stampCount", "gte", 0}, Default{"deviceCount", "gt", 0},
                             Default{"lastScanAt", "lt", -30}, Default{"validUntilTimestamp", "lt", -30},
                             Default{"membershipPlanId", "eq", ""}, Default{"walletType", "eq", "apple"}}) {
        const AudienceClause rule = newAudienceRule(*audienceFieldNamed(QString::fromLatin1(c.field)));
        EXPECT_EQ(rule["op"], c.op) << c.field;
        EXPECT_EQ(rule["value"], c.value) << c.field;
    }
    // A field name the catalogue does not know falls back to pointsBalance.
    EXPECT_EQ(audienceFieldOf(Json{{"type", "field"}, {"field", "nickname"}}).field, QStringLiteral("pointsBalance"));
    EXPECT_EQ(audienceFieldOf(Json{{"type", "field"}, {"field", "created"}}).type, AudienceFieldType::date);
}

TEST_F(CampaignRulesTest, GatesEveryStepAtTheGivenMoment)
{
    using S = CampaignWizardStep;
    const CampaignDraft once = selectScheduleKind(fresh_, QStringLiteral("once"));
    const CampaignDraft recurring = selectScheduleKind(fresh_, QStringLiteral("recurring"));
    // A new plan rule has an empty value, which blocks the audience step until a plan is filled
    // in.
    const AudienceClause blankPlan = newAudienceRule(*audienceFieldNamed(QStringLiteral("membershipPlanId")));
    AudienceClause plan = blankPlan;
    plan["value"] = "gold";
    struct Case {
        const char* what;
        S step;
        CampaignDraft draft;
        bool passes;
    };
    // The trigger cases fall on either side of now_: a start must lie ahead, an end may be absent
    // but not past. A body of 500 units passes and 501 fails, and text made up of spaces counts as
    // blank.
    const Case cases[] = {
        {"no type", S::trigger, fresh_, false},
        {"scheduled without kind", S::trigger, selectCampaignType(fresh_, QStringLiteral("scheduled")), false},
        {"once without start", S::trigger, once, false},
        {"once a minute ago", S::trigger, once.copyWith({.sendAt = now_.addSecs(-60)}), false},
        {"once in a minute", S::trigger, once.copyWith({.sendAt = now_.addSecs(60)}), true},
        {"recurring without end", S::trigger, recurring, true},
        {"recurring ended", S::trigger, recurring.copyWith({.until = now_.addSecs(-1)}), false},
        {"triggered", S::trigger, selectCampaignType(fresh_, QStringLiteral("triggered")), true},
        {"all members", S::audience, fresh_, true},
        {"blank plan", S::audience, fresh_.copyWith({.audienceClauses = AudienceClauses{blankPlan}}), false},
        {"plan", S::audience, fresh_.copyWith({.audienceClauses = AudienceClauses{plan}}), true},
        {"500 units", S::content,
         fresh_.copyWith({.title = QStringLiteral("T"), .body = QString(500, QLatin1Char('x'))}), true},
        {"501 units", S::content,
         fresh_.copyWith({.title = QStringLiteral("T"), .body = QString(501, QLatin1Char('x'))}), false},
        {"blank body", S::content, fresh_.copyWith({.title = QStringLiteral("T"), .body = QStringLiteral("   ")}),
         false},
        {"blank title", S::content, fresh_.copyWith({.title = QStringLiteral(" "), .body = QStringLiteral("B")}),
         false},
        {"no status", S::review, fresh_, false},
        {"draft", S::review, fresh_.copyWith({.status = QStringLiteral("draft")}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canLeaveCampaignStep(c.step, c.draft, now_), c.passes) << c.what;
    }
    // A triggered campaign has one step fewer than a new draft.
    EXPECT_EQ(campaignWizardSteps(fresh_).size(), 4u);
    EXPECT_EQ(campaignWizardSteps(selectCampaignType(fresh_, QStringLiteral("triggered"))).size(), 3u);
}

TEST_F(CampaignRulesTest, ReadsStoredCampaigns)
{
    // A stored campaign without a status reads as a draft and can therefore be archived.
    EXPECT_EQ(campaignStatusOf(Json::object()), QStringLiteral("draft"));
    EXPECT_TRUE(campaignCanArchive(campaignStatusOf(Json::object())));
    EXPECT_FALSE(campaignCanArchive(QStringLiteral("archived")));
    // A whole number of seconds, so dividing by 1000 for the two object forms loses nothing and
    // all three forms must give the same moment.
    const qint64 ms = 1'772'000'000'000;
    const Json number = ms;
    const Json seconds{{"_seconds", ms / 1000}, {"_nanoseconds", 0}};
    const Json plain{{"seconds", ms / 1000}};
    const Json text = "yesterday";
    EXPECT_EQ(campaignCreatedAt(&number)->toMSecsSinceEpoch(), ms);
    EXPECT_EQ(campaignCreatedAt(&seconds)->toMSecsSinceEpoch(), ms);
    EXPECT_EQ(campaignCreatedAt(&plain)->toMSecsSinceEpoch(), ms);
    EXPECT_FALSE(campaignCreatedAt(&text));
    EXPECT_FALSE(campaignCreatedAt(nullptr));
    const Json event{{"type", "event"}, {"event", "pass_created"}};
    // The veto needs both an event trigger and an audience other than all members; changing either
    // one below lifts it.
    EXPECT_TRUE(campaignAudienceVetoesEvent(event, Json::array({{{"type", "wallet"}}})));
    EXPECT_FALSE(campaignAudienceVetoesEvent(event, Json::array({{{"type", "all"}}})));
    EXPECT_FALSE(campaignAudienceVetoesEvent(Json{{"type", "recurring"}}, Json::array({{{"type", "wallet"}}})));
}

} // namespace
} // namespace merovin
