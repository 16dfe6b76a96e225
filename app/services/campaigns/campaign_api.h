#pragma once

#include "app/models/campaign_item.h"
#include "app/services/auth/authed_http.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace merovin {

// The REST client of the campaign resource over the session's API client. Every call decodes the answer
// before looking at its status and throws CampaignApiException for a status outside 2xx; what the client
// throws passes unchanged.
class CampaignApi {
public:
    explicit CampaignApi(AuthedHttp http) : http_(std::move(http)) {}

    const AuthedHttp& http() const { return http_; }

    // The template's campaigns in the answer's order; elements without a text id are skipped.
    QCoro::Task<std::vector<CampaignItem>> listCampaigns(QString templateId) const;
    // The new campaign's id. `idempotencyKey`, when given, lets a retried create make no second campaign.
    QCoro::Task<QString> createCampaign(Json body, std::optional<QString> idempotencyKey = std::nullopt) const;
    // The decoded answer (may be empty).
    QCoro::Task<Json> setStatus(QString campaignId, QString status) const;
    QCoro::Task<> archiveCampaign(QString campaignId) const;

    // The answer's body as an object (an empty one for anything else) after the status check.
    static Json decodeChecked(const HttpResponse& response);
    // The listed campaigns of a list answer.
    static std::vector<CampaignItem> itemsOf(const Json& answer);

private:
    AuthedHttp http_;
};

} // namespace merovin
