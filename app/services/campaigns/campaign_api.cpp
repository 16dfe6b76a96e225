/*
 * Wraps the campaign endpoints of the authenticated API. Each call awaits its response and passes
 * it to decodeChecked, which returns a JSON object for a 2xx status and throws
 * CampaignApiException for any other. Failures thrown by the HTTP layer pass through unchanged.
 */
#include "app/services/campaigns/campaign_api.h"

#include "app/services/campaigns/campaign_api_error.h"
#include "app/utils/http_text.h"
#include "platform/json/json.h"

namespace merovin {

namespace {

std::optional<QString> textMember(const Json& object, std::string_view key)
{
    const std::optional<std::string> value = jsonString(object, key);
    return value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt;
}

} // namespace

// A body that is not a JSON object counts as {}. An empty 204 therefore succeeds, and a 502 with
// an HTML page still throws with its status, only without message or reason.
Json CampaignApi::decodeChecked(const HttpResponse& response)
{
    const std::optional<Json> parsed = parseJson(utf8Body(response.body).toUtf8());
    const Json body = parsed && parsed->is_object() ? *parsed : Json::object();
    if (response.status >= 200 && response.status <= 299) {
        return body;
    }
    std::optional<QString> message = textMember(body, "error");
    // A blank error text is dropped, so the exception tells "no message" apart from real text.
    if (message && message->trimmed().isEmpty()) {
        message.reset();
    }
    throw CampaignApiException(response.status, message, textMember(body, "reason"));
}

// Lenient by design of its checks: an answer without a campaigns list gives no items, and an
// element without a text id is skipped while the rest keep their order.
std::vector<CampaignItem> CampaignApi::itemsOf(const Json& answer)
{
    std::vector<CampaignItem> items;
    const Json* list = jsonArray(answer, "campaigns");
    if (list == nullptr || !list->is_array()) {
        return items;
    }
    for (const Json& element : *list) {
        if (!element.is_object()) {
            continue;
        }
        if (const std::optional<QString> id = textMember(element, "id")) {
            CampaignItem item;
            item.id = *id;
            // The whole element is kept, id included, so fields not read here stay available to
            // callers.
            item.data = element;
            items.push_back(std::move(item));
        }
    }
    return items;
}

QCoro::Task<std::vector<CampaignItem>> CampaignApi::listCampaigns(QString templateId) const
{
    const AuthedHttp::Query query{{QStringLiteral("templateId"), templateId}};
    QCoro::Task<HttpResponse> listing = http_.get(QStringLiteral("/campaigns"), query);
    const HttpResponse response = co_await std::move(listing);
    co_return itemsOf(decodeChecked(response));
}

QCoro::Task<QString> CampaignApi::createCampaign(Json body, std::optional<QString> idempotencyKey) const
{
    AuthedHttp::Call call;
    call.method = "POST";
    call.path = QStringLiteral("/campaigns");
    call.setBody(body);
    // The key comes from the caller, who alone knows whether two calls are the same attempt;
    // without one no header is sent.
    if (idempotencyKey) {
        call.headers.set(QByteArrayLiteral("Idempotency-Key"), idempotencyKey->toUtf8());
    }
    const HttpResponse response = co_await http_.send(std::move(call));
    const Json answer = decodeChecked(response);
    // A success without an id also throws, and the exception then carries the 2xx status, so a
    // handler cannot assume an error status.
    if (const std::optional<QString> id = textMember(answer, "id")) {
        co_return *id;
    }
    throw CampaignApiException(response.status, QStringLiteral("Create returned no campaign id"));
}

QCoro::Task<Json> CampaignApi::setStatus(QString campaignId, QString status) const
{
    const QString path = AuthedHttp::pathOf({QStringLiteral("campaigns"), campaignId});
    Json body = Json::object();
    body["status"] = status.toStdString();
    const HttpResponse response = co_await http_.patch(path, std::move(body));
    Json answer = decodeChecked(response);
    // This can be an empty object when the server sent no JSON object, so its members need
    // checking before use.
    co_return answer;
}

QCoro::Task<> CampaignApi::archiveCampaign(QString campaignId) const
{
    const QString path = AuthedHttp::pathOf({QStringLiteral("campaigns"), campaignId});
    const HttpResponse response = co_await http_.delete_(path);
    // Called only for its exception on a status outside 2xx; the body is not used.
    decodeChecked(response);
}

} // namespace merovin
