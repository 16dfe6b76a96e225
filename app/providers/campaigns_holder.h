#pragma once

#include "app/models/campaign_item.h"
#include "app/providers/one_shot_holder.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace merovin {

class AuthedHttp;
class CampaignApi;

// The campaigns of the template selected on this desk over the signed-in session's API client, with the
// writes of one campaign. follow() loads again when the template or the credentials changed (the load it
// supersedes never lands); without either nothing loads. A failed load keeps the server's words of a
// refused request (failureDetail()). UI thread.
class CampaignsHolder : public OneShotHolderOf<std::vector<CampaignItem>> {
    Q_OBJECT
public:
    // The session's API client now; none without one.
    using Credentials = std::function<std::optional<AuthedHttp>()>;

    ~CampaignsHolder() override;

    // Reads the credentials again and follows `templateId`: true when the list is loaded afresh (and the
    // old one forgotten), false when both are the same as before.
    bool follow(const std::optional<QString>& templateId);

    const std::optional<QString>& templateId() const { return templateId_; }
    // Whether a client is at hand (the list can load and the writes can run).
    bool hasCredentials() const;
    // The server's text of a refused load ("HTTP " and the status without one); none for other failures.
    const std::optional<QString>& failureDetail() const { return failureDetail_; }

    // The new campaign's id; `idempotencyKey` lets a retried create make no second campaign.
    QCoro::Task<QString> create(Json body, std::optional<QString> idempotencyKey) const;
    // The decoded answer.
    QCoro::Task<Json> setStatus(QString campaignId, QString status) const;
    QCoro::Task<> archive(QString campaignId) const;

protected:
    // Made as a FinalHolder.
    explicit CampaignsHolder(Credentials credentials, QObject* parent = nullptr);

private:
    void loadStarting() override;
    QCoro::Task<std::vector<CampaignItem>> list();

    Credentials credentials_;
    std::optional<QString> templateId_;
    std::optional<std::pair<bool, QString>> credentialKey_;
    bool followed_ = false;
    std::shared_ptr<const CampaignApi> api_;
    std::optional<QString> failureDetail_;
};

// The server's text of a refused campaign request ("HTTP " and the status without one); none for any other
// failure.
std::optional<QString> campaignRefusalDetail(const std::exception_ptr& error);

} // namespace merovin
