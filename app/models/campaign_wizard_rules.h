#pragma once

#include "app/models/audience_field_catalog.h"
#include "app/models/campaign_draft.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace merovin {

enum class CampaignWizardStep { trigger, audience, content, review };

// The longest message body, in UTF-16 code units.
inline constexpr int kCampaignBodyMaxLength = 500;
// The longest title, in user-perceived characters.
inline constexpr int kCampaignTitleMaxGraphemes = 50;

// Draft choices: each returns the changed draft.
CampaignDraft selectCampaignType(const CampaignDraft& draft, const QString& type);
CampaignDraft selectScheduleKind(const CampaignDraft& draft, const QString& kind);
CampaignDraft selectEventKind(const CampaignDraft& draft, const QString& kind, std::optional<int> stampCount);
CampaignDraft toggleCampaignWeekday(const CampaignDraft& draft, int weekday);

// Values.
int stampThresholdDefault(std::optional<int> stampCount);
int visibleUntilHours(const QDateTime& start, const QDateTime& end);
QDateTime endOfLocalDay(const QDateTime& moment);
bool templateOffersExpiryAnchor(const std::optional<QString>& templateType);
std::optional<int> templateStampCountOf(const Json* pass);

// The audience list.
AudienceClauses normalizeAudience(const AudienceClauses& clauses);
AudienceClauses addAudienceRule(const AudienceClauses& clauses);
AudienceClause newAudienceRule(const AudienceField& field);
QString defaultAudienceOpFor(const AudienceField& field);
Json defaultAudienceValueFor(const AudienceField& field);
AudienceClauses removeAudienceRule(const AudienceClauses& clauses, int index);
AudienceClauses replaceAudienceRule(const AudienceClauses& clauses, int index, const AudienceClause& clause);
std::vector<int> audienceRuleIndices(const AudienceClauses& clauses);
bool audienceRuleIsBlank(const AudienceClause& clause);

// Whether the wizard may leave `step` with `draft`, at the local time `now`.
bool canLeaveCampaignStep(CampaignWizardStep step, const CampaignDraft& draft, const QDateTime& now);

// The steps of a draft: no audience step for an event trigger.
std::vector<CampaignWizardStep> campaignWizardSteps(const CampaignDraft& draft);

// Stored campaigns.
QString campaignStatusOf(const Json& campaign);
bool campaignCanArchive(const QString& status);
std::optional<QDateTime> campaignCreatedAt(const Json* created);
bool campaignAudienceVetoesEvent(const Json& trigger, const Json& clauses);

} // namespace merovin
