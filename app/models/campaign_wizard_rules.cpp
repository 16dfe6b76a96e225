/*
 * Holds the rules behind the campaign wizard: how an answer changes a draft, when a step may be
 * left, and how stored campaign maps are read. The functions keep no state; the draft and audience
 * functions take a value and return a new one, so the caller must keep the result. Draft changes
 * go through copyWith, which leaves unnamed fields alone. The rule helpers build on each other:
 * addAudienceRule asks newAudienceRule for a clause, which takes its operator and value from the
 * two default functions. audienceRuleIsBlank then decides in canLeaveCampaignStep whether that
 * clause is filled in.
 */
#include "app/models/campaign_wizard_rules.h"

#include "platform/async/local_zone.h"

#include <algorithm>
#include <cmath>

namespace merovin {

namespace {

bool isAllClause(const AudienceClause& clause)
{
    return jsonString(clause, "type") == std::optional<std::string>("all");
}

// Enumerated fields share "string" with free text, so audienceRuleIsBlank checks both kinds. The
// return after the switch covers a value outside the enum.
QString typeOfRule(AudienceFieldType type)
{
    switch (type) {
    case AudienceFieldType::number:
        return QStringLiteral("number");
    case AudienceFieldType::date:
        return QStringLiteral("date_relative");
    case AudienceFieldType::string:
    case AudienceFieldType::enumField:
        return QStringLiteral("string");
    case AudienceFieldType::boolean:
        return QStringLiteral("bool");
    }
    return QStringLiteral("number");
}

} // namespace

CampaignDraft selectCampaignType(const CampaignDraft& draft, const QString& type)
{
    if (type == QLatin1String("triggered")) {
        // campaignWizardSteps leaves out the audience step for event triggers, so an audience
        // chosen earlier is reset here; otherwise it would stay in the draft with no step to
        // change it.
        return draft.copyWith({.campaignType = QStringLiteral("triggered"),
                               .triggerKind = CampaignTriggerKind::event,
                               .audienceClauses = allMembersAudience(),
                               .clearScheduleKind = true});
    }
    // Text other than "triggered" counts as scheduled. The trigger kind stays as it was until
    // selectScheduleKind sets it.
    return draft.copyWith({.campaignType = QStringLiteral("scheduled"), .clearScheduleKind = true});
}

CampaignDraft selectScheduleKind(const CampaignDraft& draft, const QString& kind)
{
    const bool once = kind == QLatin1String("once");
    CampaignDraftChange change{.campaignType = QStringLiteral("scheduled"),
                               .scheduleKind = kind,
                               .triggerKind = once ? CampaignTriggerKind::oneTime : CampaignTriggerKind::fixedSchedule};
    if (kind == QLatin1String("recurring")) {
        // Recurring sends keep only the hour, padded to two digits: "14:30" becomes "14:00" and
        // "9:45" becomes "09:00".
        const QString hour = draft.sendTimeLocal.section(QLatin1Char(':'), 0, 0);
        change.sendTimeLocal = hour.rightJustified(2, QLatin1Char('0')) + QStringLiteral(":00");
    }
    return draft.copyWith(change);
}

CampaignDraft selectEventKind(const CampaignDraft& draft, const QString& kind, std::optional<int> stampCount)
{
    const bool wasEvent = draft.triggerKind == CampaignTriggerKind::event;
    // Picking the current event again returns the draft untouched, so a threshold the user has
    // edited is not put back to its default.
    if (wasEvent && draft.eventKind == kind) {
        return draft;
    }
    CampaignDraftChange change{.triggerKind = CampaignTriggerKind::event, .eventKind = kind};
    if (!wasEvent) {
        change.audienceClauses = allMembersAudience();
    }
    // Only these two kinds reset the threshold; others carry the old number along.
    if (kind == QLatin1String("stamps")) {
        change.thresholdValue = stampThresholdDefault(stampCount);
    } else if (kind == QLatin1String("points")) {
        change.thresholdValue = 100;
    }
    return draft.copyWith(change);
}

CampaignDraft toggleCampaignWeekday(const CampaignDraft& draft, int weekday)
{
    std::vector<int> days = draft.byWeekday;
    const auto found = std::find(days.begin(), days.end(), weekday);
    if (found == days.end()) {
        days.push_back(weekday);
    } else if (days.size() > 1) {
        // The last remaining day cannot be switched off, so a draft with days keeps at least one:
        // toggling 1 in {1} gives {1}, while toggling 3 gives {1, 3}.
        days.erase(found);
    }
    // Sorting makes the list independent of click order, which matters because drafts are compared
    // field by field.
    std::sort(days.begin(), days.end());
    return draft.copyWith({.byWeekday = days});
}

int stampThresholdDefault(std::optional<int> stampCount)
{
    if (!stampCount || *stampCount < 1) {
        return 100;
    }
    // Half the stamps, with halves rounded away from zero: 10 gives 5, 7 gives 4 and 1 gives 1.
    return std::max(1, static_cast<int>(std::lround(*stampCount / 2.0)));
}

int visibleUntilHours(const QDateTime& start, const QDateTime& end)
{
    // Whole hours, the rest dropped: 90 minutes count as 1. An end before the start gives zero or
    // less, which the clamp raises to 1. Clamping to 8760 comes before the cast, so the value fits
    // an int.
    const qint64 hours = start.msecsTo(end) / 3'600'000;
    return static_cast<int>(std::clamp<qint64>(hours, 1, 8760));
}

QDateTime endOfLocalDay(const QDateTime& moment)
{
    const LocalZone& zone = LocalZone::current();
    // The day ends one millisecond before the next local midnight. Asking the zone instead of
    // adding 24 hours also suits days on which the clocks change.
    const qint64 next = zone.nextLocalMidnightMs(moment.toMSecsSinceEpoch());
    return zone.toLocal(next - 1);
}

bool templateOffersExpiryAnchor(const std::optional<QString>& templateType)
{
    // A template without a type counts as loyalty and gets no expiry anchor.
    return templateType.value_or(QStringLiteral("loyalty")) != QLatin1String("loyalty");
}

std::optional<int> templateStampCountOf(const Json* pass)
{
    // Unless the flag is true the count is ignored, even when stampCount is present.
    if (pass == nullptr || !pass->is_object() || jsonBool(*pass, "useStampCollection") != true) {
        return std::nullopt;
    }
    const std::optional<double> count = jsonNumber(*pass, "stampCount");
    if (!count) {
        return std::nullopt;
    }
    // A fraction is cut off, so 7.9 gives 7. Zero and negative counts pass through;
    // stampThresholdDefault handles them.
    return static_cast<int>(std::trunc(*count));
}

AudienceClauses normalizeAudience(const AudienceClauses& clauses)
{
    return clauses.empty() ? allMembersAudience() : clauses;
}

AudienceClauses addAudienceRule(const AudienceClauses& clauses)
{
    AudienceClauses next;
    for (const AudienceClause& clause : clauses) {
        // The "all" clause is dropped because the list now holds a narrowing rule; existing rules
        // keep their order.
        if (!isAllClause(clause)) {
            next.push_back(clause);
        }
    }
    // The new rule starts on the first catalog field, so the catalog must not be empty.
    next.push_back(newAudienceRule(audienceFieldCatalog().front()));
    return next;
}

AudienceClause newAudienceRule(const AudienceField& field)
{
    return Json{{"type", "field"},
                {"field", field.field.toStdString()},
                {"op", defaultAudienceOpFor(field).toStdString()},
                {"valueType", typeOfRule(field.type).toStdString()},
                {"value", defaultAudienceValueFor(field)}};
}

QString defaultAudienceOpFor(const AudienceField& field)
{
    if (field.type == AudienceFieldType::number) {
        // Numbers prefer "gte", then "gt"; other types, and numbers offering neither, take the
        // first listed operator.
        if (field.operators.contains(QStringLiteral("gte"))) {
            return QStringLiteral("gte");
        }
        if (field.operators.contains(QStringLiteral("gt"))) {
            return QStringLiteral("gt");
        }
    }
    return field.operators.value(0);
}

Json defaultAudienceValueFor(const AudienceField& field)
{
    switch (field.type) {
    case AudienceFieldType::number:
        return 0;
    case AudienceFieldType::date:
        return -30;
    case AudienceFieldType::string:
        // Empty text is a blank rule to audienceRuleIsBlank, which holds the audience step until
        // the user types something.
        return "";
    case AudienceFieldType::enumField:
        return field.options.value(0).toStdString();
    case AudienceFieldType::boolean:
        return true;
    }
    return 0;
}

AudienceClauses removeAudienceRule(const AudienceClauses& clauses, int index)
{
    AudienceClauses next;
    for (int i = 0; i < static_cast<int>(clauses.size()); ++i) {
        // Positions refer to the whole list, as audienceRuleIndices returns them, not to the nth
        // field rule. An index outside the list removes nothing.
        if (i != index) {
            next.push_back(clauses[static_cast<std::size_t>(i)]);
        }
    }
    // Removing the last rule brings back the all-members clause rather than leaving an empty list.
    return normalizeAudience(next);
}

AudienceClauses replaceAudienceRule(const AudienceClauses& clauses, int index, const AudienceClause& clause)
{
    AudienceClauses next = clauses;
    // An index outside the list returns the clauses unchanged.
    if (index >= 0 && index < static_cast<int>(next.size())) {
        next[static_cast<std::size_t>(index)] = clause;
    }
    return next;
}

std::vector<int> audienceRuleIndices(const AudienceClauses& clauses)
{
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(clauses.size()); ++i) {
        if (jsonString(clauses[static_cast<std::size_t>(i)], "type") == std::optional<std::string>("field")) {
            indices.push_back(i);
        }
    }
    return indices;
}

bool audienceRuleIsBlank(const AudienceClause& clause)
{
    // Only text-valued field rules can be blank; a number 0 or a false is a real answer.
    if (jsonString(clause, "type") != std::optional<std::string>("field") ||
        jsonString(clause, "valueType") != std::optional<std::string>("string")) {
        return false;
    }
    const std::optional<std::string> value = jsonString(clause, "value");
    // A missing value, or one that is not text, is blank too, as is text of spaces alone.
    return !value || QString::fromStdString(*value).trimmed().isEmpty();
}

bool canLeaveCampaignStep(CampaignWizardStep step, const CampaignDraft& draft, const QDateTime& now)
{
    switch (step) {
    case CampaignWizardStep::trigger:
        if (!draft.hasCampaignType() || !draft.hasScheduleKind()) {
            return false;
        }
        if (draft.triggerKind == CampaignTriggerKind::oneTime) {
            // The time must lie strictly after `now`; a send time equal to it, or none, blocks the
            // step.
            return draft.sendAt && *draft.sendAt > now;
        }
        if (draft.triggerKind == CampaignTriggerKind::fixedSchedule) {
            // A repeating schedule may run without an end, but an end that is set must still be
            // ahead.
            return !draft.until || *draft.until > now;
        }
        return true;
    case CampaignWizardStep::audience:
        return std::none_of(draft.audienceClauses.begin(), draft.audienceClauses.end(), audienceRuleIsBlank);
    case CampaignWizardStep::content:
        // Title and body must hold more than spaces, yet the length limit counts the body
        // untrimmed.
        return !draft.title.trimmed().isEmpty() && !draft.body.trimmed().isEmpty() &&
               draft.body.size() <= kCampaignBodyMaxLength;
    case CampaignWizardStep::review:
        return draft.hasStatus();
    }
    return false;
}

std::vector<CampaignWizardStep> campaignWizardSteps(const CampaignDraft& draft)
{
    if (draft.triggerKind == CampaignTriggerKind::event) {
        return {CampaignWizardStep::trigger, CampaignWizardStep::content, CampaignWizardStep::review};
    }
    return {CampaignWizardStep::trigger, CampaignWizardStep::audience, CampaignWizardStep::content,
            CampaignWizardStep::review};
}

QString campaignStatusOf(const Json& campaign)
{
    const std::optional<std::string> status = jsonString(campaign, "status");
    // A missing status, or one that is not text, reads as "draft".
    return status ? QString::fromStdString(*status) : QStringLiteral("draft");
}

bool campaignCanArchive(const QString& status)
{
    return status != QLatin1String("archived");
}

std::optional<QDateTime> campaignCreatedAt(const Json* created)
{
    if (created == nullptr) {
        return std::nullopt;
    }
    // A bare number is taken as epoch milliseconds, while the object form below carries seconds.
    if (created->is_number()) {
        return LocalZone::current().toLocal(static_cast<qint64>(std::trunc(created->get<double>())));
    }
    if (!created->is_object()) {
        return std::nullopt;
    }
    // A stored timestamp arrives as {"_seconds"} or {"seconds"} (with nanoseconds beside).
    for (const char* key : {"_seconds", "seconds"}) {
        if (const std::optional<double> seconds = jsonNumber(*created, key)) {
            // Seconds are cut to whole ones before scaling, so 12.7 gives 12000 ms; the
            // nanoseconds are not read.
            return LocalZone::current().toLocal(static_cast<qint64>(std::trunc(*seconds)) * 1000);
        }
    }
    return std::nullopt;
}

bool campaignAudienceVetoesEvent(const Json& trigger, const Json& clauses)
{
    if (jsonString(trigger, "type") != std::optional<std::string>("event") || !clauses.is_array()) {
        return false;
    }
    // One typed clause other than "all" is enough. Entries that are not objects or have no text
    // type are passed over, and an empty list vetoes nothing.
    return std::any_of(clauses.begin(), clauses.end(), [](const Json& clause) {
        const std::optional<std::string> type = jsonString(clause, "type");
        return clause.is_object() && type && *type != "all";
    });
}

} // namespace merovin
