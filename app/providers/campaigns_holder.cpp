/*
 * Lists the campaigns of the followed template and sends changes to them under the followed
 * credentials. follow() comes first: it compares the template and the account with the last ones,
 * replaces the API client when either changed, and starts or cancels the load. Creating, archiving
 * and setting a status use that same client but leave the list as it is, so a caller that wants to
 * see the change reloads.
 */
#include "app/providers/campaigns_holder.h"

#include "app/log/log_categories.h"
#include "app/services/auth/authed_http.h"
#include "app/services/campaigns/campaign_api.h"
#include "app/services/campaigns/campaign_api_error.h"
#include "platform/errors/error.h"
#include "platform/json/json.h"

#include <QDebug>

namespace merovin {

namespace {

// Called within the coroutines, so a missing client shows up as a failed task, like a failed
// request.
std::shared_ptr<const CampaignApi> apiOrFail(const std::shared_ptr<const CampaignApi>& api)
{
    if (!api) {
        throw Error({"campaign_api", "no-credentials"}, "no API client for the campaigns");
    }
    return api;
}

// Takes the client by value, so a follow() that replaces `api_` meanwhile does not disturb a
// request already sent.
QCoro::Task<QString> createWith(std::shared_ptr<const CampaignApi> api, Json body, std::optional<QString> key)
{
    QCoro::Task<QString> creating = apiOrFail(api)->createCampaign(std::move(body), std::move(key));
    QString id = co_await std::move(creating);
    co_return id;
}

QCoro::Task<Json> setStatusWith(std::shared_ptr<const CampaignApi> api, QString id, QString status)
{
    QCoro::Task<Json> setting = apiOrFail(api)->setStatus(std::move(id), std::move(status));
    Json answer = co_await std::move(setting);
    co_return answer;
}

QCoro::Task<> archiveWith(std::shared_ptr<const CampaignApi> api, QString id)
{
    QCoro::Task<> archiving = apiOrFail(api)->archiveCampaign(std::move(id));
    co_await std::move(archiving);
}

} // namespace

std::optional<QString> campaignRefusalDetail(const std::exception_ptr& error)
{
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const CampaignApiException& refused) {
        // A refusal without a message still gives a text: status 403 becomes "HTTP 403".
        return refused.message().value_or(QStringLiteral("HTTP %1").arg(refused.status()));
    } catch (...) {
        // Synchronous: any other failure has no words of the server.
    }
    return std::nullopt;
}

CampaignsHolder::CampaignsHolder(Credentials credentials, QObject* parent)
    : OneShotHolderOf<std::vector<CampaignItem>>(
          QStringLiteral("CampaignsHolder"), [this] { return list(); }, parent),
      credentials_(std::move(credentials))
{
}

CampaignsHolder::~CampaignsHolder() = default;

bool CampaignsHolder::hasCredentials() const
{
    return api_ != nullptr;
}

bool CampaignsHolder::follow(const std::optional<QString>& templateId)
{
    const std::optional<AuthedHttp> http = credentials_ ? credentials_() : std::nullopt;
    std::optional<std::pair<bool, QString>> key;
    // An owner is told apart by API key, anyone else by account id. The flag is part of the key,
    // so an owner and a member with equal strings still differ; signed out, there is no key.
    if (http) {
        key = std::make_pair(http->isOwner(), http->isOwner() ? http->apiKey().value_or(QString())
                                                              : http->accountId().value_or(QString()));
    }
    // `followed_` matters for the first call: signed out and without a template, everything
    // already equals the initial members, yet the call must count as a change.
    if (followed_ && templateId == templateId_ && key == credentialKey_) {
        return false;
    }
    followed_ = true;
    templateId_ = templateId;
    credentialKey_ = key;
    api_ = http ? std::make_shared<const CampaignApi>(*http) : nullptr;
    // Dropped before the new load, so the previous template's campaigns are not shown under the
    // new one.
    resetValue();
    if (templateId_ && api_) {
        reload();
    } else {
        // Nothing replaces a load under way here, so it is cancelled; otherwise it could still
        // deliver the previous template's list.
        cancelLoad();
        notify();
    }
    return true;
}

void CampaignsHolder::loadStarting()
{
    // A new load starts without the refusal text of the last one.
    failureDetail_.reset();
}

QCoro::Task<std::vector<CampaignItem>> CampaignsHolder::list()
{
    // Client and template id are copied before the wait, because follow() may change both members
    // while the request runs.
    const std::shared_ptr<const CampaignApi> api = apiOrFail(api_);
    const QString templateId = templateId_.value_or(QString());
    try {
        QCoro::Task<std::vector<CampaignItem>> listing = api->listCampaigns(templateId);
        std::vector<CampaignItem> items = co_await std::move(listing);
        co_return items;
    } catch (const CampaignApiException&) {
        // Only refusals by the campaign API leave a detail; other failures pass through without
        // one. The rethrow lets the load itself fail.
        failureDetail_ = campaignRefusalDetail(std::current_exception());
        qCDebug(lcMessaging).noquote() << "Loading the campaigns was refused";
        throw;
    }
}

QCoro::Task<QString> CampaignsHolder::create(Json body, std::optional<QString> idempotencyKey) const
{
    return createWith(api_, std::move(body), std::move(idempotencyKey));
}

QCoro::Task<Json> CampaignsHolder::setStatus(QString campaignId, QString status) const
{
    return setStatusWith(api_, std::move(campaignId), std::move(status));
}

QCoro::Task<> CampaignsHolder::archive(QString campaignId) const
{
    return archiveWith(api_, std::move(campaignId));
}

} // namespace merovin
