#pragma once

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// Which trigger object a campaign carries.
enum class CampaignTriggerKind { oneTime, birthday, beforeExpiry, fixedSchedule, event };

// An audience clause: an object with a text `type` and the keys of that type.
using AudienceClause = Json;
using AudienceClauses = std::vector<AudienceClause>;

// The single clause that stands for every holder of a pass of the template.
AudienceClauses allMembersAudience();

struct CampaignDraft;

// What copyWith changes: a field left empty keeps the draft's value; the two flags empty a field.
struct CampaignDraftChange {
    std::optional<QString> status = std::nullopt;
    std::optional<QString> campaignType = std::nullopt;
    std::optional<QString> scheduleKind = std::nullopt;
    std::optional<CampaignTriggerKind> triggerKind = std::nullopt;
    std::optional<QDateTime> sendAt = std::nullopt;
    std::optional<int> offsetDays = std::nullopt;
    std::optional<QString> sendTimeLocal = std::nullopt;
    std::optional<AudienceClauses> audienceClauses = std::nullopt;
    std::optional<QString> title = std::nullopt;
    std::optional<QString> body = std::nullopt;
    std::optional<QString> deepLink = std::nullopt;
    std::optional<int> displayWindowHours = std::nullopt;
    std::optional<QString> freq = std::nullopt;
    std::optional<std::vector<int>> byWeekday = std::nullopt;
    std::optional<int> byMonthDay = std::nullopt;
    std::optional<QDateTime> until = std::nullopt;
    std::optional<QString> eventKind = std::nullopt;
    std::optional<int> thresholdValue = std::nullopt;
    std::optional<bool> displayIndefinite = std::nullopt;
    bool clearScheduleKind = false;
    bool clearUntil = false;
};

// The campaign the wizard builds one answer at a time, an immutable value; buildCreateBody turns it into
// the create request's body. Local times are in the process's local zone.
struct CampaignDraft {
    QString templateId;
    std::optional<QString> status;
    std::optional<QString> campaignType;
    std::optional<QString> scheduleKind;
    CampaignTriggerKind triggerKind = CampaignTriggerKind::oneTime;
    std::optional<QDateTime> sendAt;
    int offsetDays = 0;
    QString sendTimeLocal = QStringLiteral("09:00");
    AudienceClauses audienceClauses = allMembersAudience();
    QString title;
    QString body;
    std::optional<QString> deepLink;
    int displayWindowHours = 24;
    QString freq = QStringLiteral("weekly");
    std::vector<int> byWeekday{1};
    int byMonthDay = 1;
    std::optional<QDateTime> until;
    QString eventKind = QStringLiteral("pass_created");
    int thresholdValue = 100;
    bool displayIndefinite = true;

    // The wizard's starting draft for a template.
    static CampaignDraft forTemplate(const QString& templateId);

    CampaignDraft copyWith(const CampaignDraftChange& change) const;

    bool hasStatus() const;
    bool hasCampaignType() const;
    bool hasScheduleKind() const;

    // The create body, keys in wire order.
    Json buildCreateBody() const;
    // The trigger object alone; a one-time draft needs `sendAt`.
    Json buildTrigger() const;

    bool operator==(const CampaignDraft&) const = default;
};

// The local zone's name, "UTC" when none is set or its name is empty.
QString deviceTimezoneName();

// An instant as UTC ISO-8601 text with milliseconds and "Z".
QString campaignUtcText(const QDateTime& moment);

} // namespace merovin
