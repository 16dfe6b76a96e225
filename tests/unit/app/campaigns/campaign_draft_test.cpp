/*
 * A campaign draft is built from a template id plus a set of changes, and the JSON it produces is
 * compared with the expected wire form. Most bodies and triggers are compared as text, so key
 * order counts as well as content. The fixture pins the local zone to Zagreb while each of its
 * tests runs, which makes the UTC times and the timezone name predictable. The last test works
 * without the fixture and installs an empty zone instead. Copying and the draft's choice flags are
 * checked too.
 */
#include "app/models/campaign_draft.h"
#include "platform/async/local_zone.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// Reads whichever zone is current, so the result is Zagreb time just while the fixture's zone is
// in place.
QDateTime zagreb(int year, int month, int day, int hour, int minute)
{
    return LocalZone::current().at(QDate(year, month, day), QTime(hour, minute));
}

// Starts from a new template draft on each call, so no change leaks from one case into the next.
CampaignDraft draftWith(const CampaignDraftChange& change)
{
    return CampaignDraft::forTemplate(QStringLiteral("tpl-1")).copyWith(change);
}

class CampaignDraftTest : public ::testing::Test {
protected:
    ScopedLocalZone zone_{QByteArray("Europe/Zagreb")};
};

TEST_F(CampaignDraftTest, BuildsTheCreateBodyInWireOrder)
{
    // Zagreb is one hour ahead of UTC in early March, so 09:30 goes out as 08:30Z. The name is the
    // trimmed title, while the content keeps the title's spaces. The schedule's "09:00" is the
    // draft's default and is not taken from sendAt.
    const CampaignDraft draft = draftWith({.status = QStringLiteral("active"),
                                           .sendAt = zagreb(2026, 3, 5, 9, 30),
                                           .title = QStringLiteral("  Spring sale "),
                                           .body = QStringLiteral("Half price"),
                                           .deepLink = QStringLiteral("merovin://pass/1")});
    EXPECT_EQ(toText(draft.buildCreateBody()),
              R"({"templateId":"tpl-1","name":"Spring sale","status":"active",)"
              R"("trigger":{"type":"scheduled_once","sendAt":"2026-03-05T08:30:00.000Z"},)"
              R"("audience":{"clauses":[{"type":"all"}]},)"
              R"("content":{"title":"  Spring sale ","body":"Half price","deepLink":"merovin://pass/1"},)"
              R"("schedule":{"timezone":"Europe/Zagreb","sendTimeLocal":"09:00","displayWindowHours":null}})");
}

TEST_F(CampaignDraftTest, LeavesOutWhatTheDraftDoesNotHold)
{
    // An unset status and an empty deep link both drop their key entirely rather than sending null
    // or an empty string. The 48 hours pass through because this draft is still a one-time
    // campaign.
    const Json body = draftWith({.sendAt = zagreb(2026, 3, 5, 9, 30),
                                 .deepLink = QString(),
                                 .displayWindowHours = 48,
                                 .displayIndefinite = false})
                          .buildCreateBody();
    EXPECT_FALSE(body.contains("status"));
    EXPECT_FALSE(body["content"].contains("deepLink"));
    EXPECT_EQ(body["schedule"]["displayWindowHours"], 48);
}

TEST_F(CampaignDraftTest, SendsTwentyFourHoursForEveryKindButOneTime)
{
    // Each of these kinds gets 24 hours even though the draft asks for 48.
    for (const CampaignTriggerKind kind : {CampaignTriggerKind::birthday, CampaignTriggerKind::beforeExpiry,
                                           CampaignTriggerKind::fixedSchedule, CampaignTriggerKind::event}) {
        const Json body =
            draftWith({.triggerKind = kind, .displayWindowHours = 48, .displayIndefinite = false}).buildCreateBody();
        EXPECT_EQ(body["schedule"]["displayWindowHours"], 24) << static_cast<int>(kind);
    }
}

TEST_F(CampaignDraftTest, BuildsEveryTriggerKind)
{
    // The change is applied to a new draft, and trigger is the exact text expected, key order
    // included.
    struct Case {
        const char* what;
        CampaignDraftChange change;
        const char* trigger;
    };
    // Fields that do not belong to the chosen kind are ignored: the weekly case drops its month
    // day 9, and pass_created drops its threshold 7. Unset ones take defaults, such as offset 0,
    // weekly frequency or 100 points. The until time falls in summer, two hours ahead of UTC, so
    // 23:59 becomes 21:59Z.
    const Case cases[] = {
        {"birthday before",
         {.triggerKind = CampaignTriggerKind::birthday, .offsetDays = -3},
         R"({"type":"relative_date","anchor":"birthday","offsetDays":-3,"sendTimeLocal":"09:00"})"},
        {"expiry",
         {.triggerKind = CampaignTriggerKind::beforeExpiry, .sendTimeLocal = QStringLiteral("18:15")},
         R"({"type":"relative_date","anchor":"pass_expiry","offsetDays":0,"sendTimeLocal":"18:15"})"},
        {"daily",
         {.triggerKind = CampaignTriggerKind::fixedSchedule, .freq = QStringLiteral("daily")},
         R"({"type":"recurring","freq":"daily","sendTimeLocal":"09:00"})"},
        {"weekly",
         {.triggerKind = CampaignTriggerKind::fixedSchedule, .byWeekday = std::vector<int>{1, 5}, .byMonthDay = 9},
         R"({"type":"recurring","freq":"weekly","sendTimeLocal":"09:00","byWeekday":[1,5]})"},
        {"monthly until",
         {.triggerKind = CampaignTriggerKind::fixedSchedule,
          .freq = QStringLiteral("monthly"),
          .byMonthDay = 15,
          .until = zagreb(2026, 7, 1, 23, 59)},
         R"({"type":"recurring","freq":"monthly","sendTimeLocal":"09:00","byMonthDay":15,)"
         R"("until":"2026-07-01T21:59:00.000Z"})"},
        {"added to wallet",
         {.triggerKind = CampaignTriggerKind::event, .thresholdValue = 7},
         R"({"type":"event","event":"pass_created"})"},
        {"points",
         {.triggerKind = CampaignTriggerKind::event, .eventKind = QStringLiteral("points")},
         R"({"type":"event","event":"field_threshold","params":{"field":"pointsBalance","op":"gte","value":100}})"},
        {"stamps",
         {.triggerKind = CampaignTriggerKind::event, .eventKind = QStringLiteral("stamps"), .thresholdValue = 5},
         R"({"type":"event","event":"field_threshold","params":{"field":"stampCount","op":"gte","value":5}})"},
    };
    for (const Case& c : cases) {
        const Json trigger = draftWith(c.change).buildTrigger();
        EXPECT_EQ(toText(trigger), c.trigger) << c.what;
        // The full body must carry the same trigger that buildTrigger returns by itself.
        EXPECT_EQ(draftWith(c.change).buildCreateBody()["trigger"], trigger) << c.what;
    }
}

TEST_F(CampaignDraftTest, CopyWithKeepsWhatIsNotGivenAndClearsOnlyByFlag)
{
    const CampaignDraft base = draftWith({.scheduleKind = QStringLiteral("recurring"),
                                          .title = QStringLiteral("Hi"),
                                          .until = zagreb(2026, 7, 1, 23, 59)});
    // An unset member of a change means "keep", so an empty change gives an equal draft. That is
    // why emptying a field needs its own clear flag, as the next copy shows.
    const CampaignDraft same = base.copyWith({});
    EXPECT_EQ(same, base);
    const CampaignDraft cleared = base.copyWith({.clearScheduleKind = true, .clearUntil = true});
    EXPECT_FALSE(cleared.scheduleKind);
    EXPECT_FALSE(cleared.until);
    EXPECT_EQ(cleared.title, QStringLiteral("Hi"));
    EXPECT_EQ(cleared.templateId, QStringLiteral("tpl-1"));
}

TEST_F(CampaignDraftTest, AnswersItsChoiceFlags)
{
    const CampaignDraft fresh = CampaignDraft::forTemplate(QStringLiteral("t"));
    EXPECT_FALSE(fresh.hasStatus());
    EXPECT_FALSE(fresh.hasCampaignType());
    EXPECT_FALSE(fresh.hasScheduleKind());
    // A triggered campaign counts as having its schedule kind although none was set, because it
    // does not need that choice.
    EXPECT_TRUE(fresh.copyWith({.campaignType = QStringLiteral("triggered")}).hasScheduleKind());
    // "paused" is a set status but does not count as a choice made.
    EXPECT_FALSE(fresh.copyWith({.status = QStringLiteral("paused")}).hasStatus());
    EXPECT_TRUE(fresh.copyWith({.scheduleKind = QStringLiteral("once")}).hasScheduleKind());
}

TEST(CampaignTimezone, IsUtcWithoutALocalZone)
{
    // The object needs a name so that it lives to the end of the test; an unnamed one would put
    // the former zone back at once.
    const ScopedLocalZone utc{LocalZone()};
    EXPECT_EQ(deviceTimezoneName(), QStringLiteral("UTC"));
    EXPECT_EQ(CampaignDraft::forTemplate(QStringLiteral("t"))
                  .copyWith({.triggerKind = CampaignTriggerKind::birthday})
                  .buildCreateBody()["schedule"]["timezone"],
              "UTC");
}

} // namespace
} // namespace merovin
