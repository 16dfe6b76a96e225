/*
 * Edits a campaign draft through copies and writes it out as the JSON body for creating the
 * campaign. copyWith lays a CampaignDraftChange over a draft, the has... checks tell whether a
 * choice has been made, and buildCreateBody assembles the body with buildTrigger for the trigger
 * part. The trigger follows triggerKind alone; campaignType and scheduleKind serve the checks and
 * are not written. Moments go out as UTC text, while sendTimeLocal goes out unconverted beside the
 * device's time zone.
 */
#include "app/models/campaign_draft.h"

#include "platform/async/local_zone.h"

namespace merovin {

namespace {

std::string text(const QString& value)
{
    return value.toStdString();
}

Json weekdays(const std::vector<int>& days)
{
    Json list = Json::array();
    for (const int day : days) {
        list.push_back(day);
    }
    return list;
}

} // namespace

AudienceClauses allMembersAudience()
{
    return {Json{{"type", "all"}}};
}

CampaignDraft CampaignDraft::forTemplate(const QString& templateId)
{
    CampaignDraft draft;
    draft.templateId = templateId;
    return draft;
}

CampaignDraft CampaignDraft::copyWith(const CampaignDraftChange& change) const
{
    CampaignDraft next = *this;
    auto take = [](auto& field, const auto& value) {
        if (value) {
            field = *value;
        }
    };
    // An empty value in the change means keep, not clear, which is why the clear flags below are
    // needed. This variant assigns the optional whole; `take` unwraps it for plain fields.
    auto takeOptional = [](auto& field, const auto& value) {
        if (value) {
            field = value;
        }
    };
    takeOptional(next.status, change.status);
    takeOptional(next.campaignType, change.campaignType);
    takeOptional(next.scheduleKind, change.scheduleKind);
    take(next.triggerKind, change.triggerKind);
    takeOptional(next.sendAt, change.sendAt);
    take(next.offsetDays, change.offsetDays);
    take(next.sendTimeLocal, change.sendTimeLocal);
    take(next.audienceClauses, change.audienceClauses);
    take(next.title, change.title);
    take(next.body, change.body);
    takeOptional(next.deepLink, change.deepLink);
    take(next.displayWindowHours, change.displayWindowHours);
    take(next.freq, change.freq);
    take(next.byWeekday, change.byWeekday);
    take(next.byMonthDay, change.byMonthDay);
    takeOptional(next.until, change.until);
    take(next.eventKind, change.eventKind);
    take(next.thresholdValue, change.thresholdValue);
    take(next.displayIndefinite, change.displayIndefinite);
    // The clear flags run after the assignments, so a change that both sets and clears a field
    // leaves it empty.
    if (change.clearScheduleKind) {
        next.scheduleKind.reset();
    }
    if (change.clearUntil) {
        next.until.reset();
    }
    return next;
}

bool CampaignDraft::hasStatus() const
{
    // An empty optional equals no text, so an unset status fails both comparisons, as an unknown
    // one does.
    return status == QLatin1String("draft") || status == QLatin1String("active");
}

bool CampaignDraft::hasCampaignType() const
{
    return campaignType == QLatin1String("scheduled") || campaignType == QLatin1String("triggered");
}

bool CampaignDraft::hasScheduleKind() const
{
    // A triggered campaign passes whatever scheduleKind holds; only the others need one of the two
    // kinds.
    return campaignType == QLatin1String("triggered") || scheduleKind == QLatin1String("once") ||
           scheduleKind == QLatin1String("recurring");
}

Json CampaignDraft::buildTrigger() const
{
    // Reads only the fields of the chosen kind; values left over from another kind stay in the
    // draft and are not sent.
    switch (triggerKind) {
    case CampaignTriggerKind::oneTime:
        return Json{{"type", "scheduled_once"}, {"sendAt", text(campaignUtcText(sendAt.value_or(QDateTime())))}};
    case CampaignTriggerKind::birthday:
    case CampaignTriggerKind::beforeExpiry:
        return Json{{"type", "relative_date"},
                    {"anchor", triggerKind == CampaignTriggerKind::birthday ? "birthday" : "pass_expiry"},
                    {"offsetDays", offsetDays},
                    {"sendTimeLocal", text(sendTimeLocal)}};
    case CampaignTriggerKind::fixedSchedule: {
        Json trigger{{"type", "recurring"}, {"freq", text(freq)}, {"sendTimeLocal", text(sendTimeLocal)}};
        // The day fields go out only with their own frequency: "weekly" adds byWeekday, "monthly"
        // adds byMonthDay, another value neither.
        if (freq == QLatin1String("weekly")) {
            trigger["byWeekday"] = weekdays(byWeekday);
        }
        if (freq == QLatin1String("monthly")) {
            trigger["byMonthDay"] = byMonthDay;
        }
        if (until) {
            trigger["until"] = text(campaignUtcText(*until));
        }
        return trigger;
    }
    case CampaignTriggerKind::event:
        if (eventKind == QLatin1String("pass_created")) {
            return Json{{"type", "event"}, {"event", "pass_created"}};
        }
        // An eventKind other than pass_created becomes a threshold. "points" with a thresholdValue
        // of 100 gives pointsBalance gte 100; the rest use stampCount.
        return Json{{"type", "event"},
                    {"event", "field_threshold"},
                    {"params",
                     {{"field", eventKind == QLatin1String("points") ? "pointsBalance" : "stampCount"},
                      {"op", "gte"},
                      {"value", thresholdValue}}}};
    }
    return Json::object();
}

Json CampaignDraft::buildCreateBody() const
{
    // The name is the title without outer blanks, while the content below keeps the title as
    // typed. An unset status is left out rather than sent as null.
    Json body{{"templateId", text(templateId)}, {"name", text(title.trimmed())}};
    if (status) {
        body["status"] = text(*status);
    }
    body["trigger"] = buildTrigger();
    // Starts as an array so that a draft without clauses sends [] and not null.
    Json clauses = Json::array();
    for (const AudienceClause& clause : audienceClauses) {
        clauses.push_back(clause);
    }
    body["audience"] = Json{{"clauses", clauses}};
    // `this->` is needed because the local `body` hides the member.
    Json content{{"title", text(title)}, {"body", text(this->body)}};
    // An empty link is left out, so setting an empty text through copyWith removes the link from
    // the body.
    if (deepLink && !deepLink->isEmpty()) {
        content["deepLink"] = text(*deepLink);
    }
    body["content"] = content;
    // Only a one-time campaign uses the draft's own window: null when indefinite, the hours
    // otherwise. Other kinds send 24 even when displayWindowHours is 48.
    Json window = 24;
    if (triggerKind == CampaignTriggerKind::oneTime) {
        window = displayIndefinite ? Json(nullptr) : Json(displayWindowHours);
    }
    body["schedule"] = Json{{"timezone", text(deviceTimezoneName())},
                            {"sendTimeLocal", text(sendTimeLocal)},
                            {"displayWindowHours", window}};
    return body;
}

QString deviceTimezoneName()
{
    const QByteArray id = LocalZone::current().id();
    return id.isEmpty() ? QStringLiteral("UTC") : QString::fromLatin1(id);
}

QString campaignUtcText(const QDateTime& moment)
{
    // The conversion must come first, since the Z is appended as plain text: 10:00 at UTC+2 gives
    // a text ending in T08:00:00.000Z.
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QLatin1Char('Z');
}

} // namespace merovin
