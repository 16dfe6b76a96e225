/*
 * Answers campaign requests: it resolves the account the caller acts in, then routes by method to
 * listing, creating, changing the status or archiving. Campaigns are documents in one collection,
 * tied to their account by userId, and another account's campaign or template is answered as not
 * found. Delivery has no timer of its own here: a listing first runs deliverDue, which writes
 * outbox documents and marks the campaigns, and then reads the updated campaigns. The handlers
 * open the SQLite transactions, and deliverDue relies on the one its caller holds.
 */
#include "tools/sandbox/api/campaigns_api.h"

#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/body_values.h"
#include "tools/sandbox/core/secret_file.h"
#include "tools/sandbox/firestore/document_service_error.h"
#include "tools/sandbox/search/plain_json.h"

#include <QDateTime>
#include <set>

namespace merovin::sandbox {

namespace {

using firestore::Value;

constexpr const char* kCollection = "campaigns";

// The message is for people; reason is a fixed code that a client can branch on without parsing
// the message.
HttpResponse refusal(int status, const char* message, const char* reason)
{
    return HttpResponse::json(status, {{"success", false}, {"error", message}, {"reason", reason}});
}

// A title of only spaces counts as blank, just like a missing one, because the text is trimmed
// before the test.
bool blank(const Json& object, const char* key)
{
    const std::optional<std::string> text = jsonString(object, key);
    return !text || QString::fromStdString(*text).trimmed().isEmpty();
}

// Judges a trigger by its type alone. Its other fields are not read here; deliverDue parses sendAt
// when it looks at the campaign.
bool knownTrigger(const Json& trigger)
{
    static const std::set<std::string> types{"scheduled_once", "relative_date", "recurring", "event"};
    const std::optional<std::string> type = jsonString(trigger, "type");
    return trigger.is_object() && type && types.count(*type) > 0;
}

// Gives "" for a missing or non-text field, so comparing the result with a non-empty account or
// status fails without a separate presence check.
std::string textField(const firestore::Map& fields, const char* key)
{
    const Value* value = fields.find(key);
    return value && value->isString() ? value->asString() : std::string();
}

// Builds the campaign as the client sees it. The idempotency key is bookkeeping for create and is
// taken out. The id is cut from the path: for "campaigns/abc" the nine letters of the collection
// and the slash are dropped, which leaves "abc".
Json answerOf(const StoredDocument& document)
{
    Json campaign = toPlainJson(document.fields);
    campaign.erase("idempotencyKey");
    campaign["id"] = document.path.substr(std::string(kCollection).size() + 1);
    return campaign;
}

} // namespace

std::optional<HttpResponse> CampaignsApi::handle(const HttpRequest& request, const QStringList& segments)
{
    if (segments.size() < 2 || segments.size() > 3 || segments[0] != QLatin1String("api") ||
        segments[1] != QLatin1String("campaigns")) {
        return std::nullopt;
    }
    // Filled by actingAccountOf when it finds no account. This happens before the method is looked
    // at, so such a caller gets that refusal even for a method that would otherwise answer 405.
    HttpResponse refused;
    const std::optional<std::string> account = actingAccountOf(request, documents_, callers_, refused);
    if (!account) {
        return refused;
    }
    // An empty third segment, as a trailing slash can leave behind, means the collection itself
    // rather than a campaign with an empty id.
    if (segments.size() == 2 || segments[2].isEmpty()) {
        if (request.method == "GET") {
            return list(request, *account);
        }
        if (request.method == "POST") {
            return create(request, *account);
        }
        return apiError(405, "Method not allowed");
    }
    const std::string id = segments[2].toStdString();
    if (request.method == "PATCH") {
        return setStatus(request, *account, id);
    }
    if (request.method == "DELETE") {
        return archive(request, *account, id);
    }
    return apiError(405, "Method not allowed");
}

std::optional<HttpResponse> CampaignsApi::refusalWithout(const HttpRequest& request, const std::string& account,
                                                         const char* permission)
{
    if (callerMayDo(request, account, callers_, {permission})) {
        return std::nullopt;
    }
    return missingPermission();
}

// Delivers the account's due campaigns by writing one outbox document for each and then marking
// the campaign. It opens no transaction, so the caller must hold one: without it, a failure
// between the two puts could leave a push in the outbox while its campaign still looks
// undelivered.
void CampaignsApi::deliverDue(const std::string& account)
{
    const CandidateFilter mine{{{"userId", std::vector<std::string>{account}, std::nullopt, std::nullopt}}};
    const qint64 now = clock_.nowMs();
    for (StoredDocument campaign : documents_.candidates(kCollection, mine)) {
        const Value* trigger = campaign.fields.find("trigger");
        // deliveredAt is what keeps a campaign from going out twice. Pausing and reactivating a
        // delivered campaign does not send it again, because setStatus leaves that field in place.
        if (textField(campaign.fields, "status") != "active" || campaign.fields.find("deliveredAt") != nullptr ||
            !trigger || !trigger->isMap()) {
            continue;
        }
        // Only one-time campaigns fall due at a known moment here.
        const firestore::Map& shape = trigger->asMap();
        if (textField(shape, "type") != "scheduled_once") {
            continue;
        }
        const QDateTime sendAt =
            QDateTime::fromString(QString::fromStdString(textField(shape, "sendAt")), Qt::ISODateWithMs);
        // An empty or unreadable sendAt parses to an invalid date and is passed over. The moment
        // itself counts as due: with now at 1000 ms, a sendAt of 1000 goes out and one of 1001
        // waits for a later listing.
        if (!sendAt.isValid() || sendAt.toMSecsSinceEpoch() > now) {
            continue;
        }
        const std::string templateId = textField(campaign.fields, "templateId");
        const CandidateFilter passes{
            {{"templateId", std::vector<std::string>{templateId}, std::nullopt, std::nullopt}}};
        // Counts recipients; nothing is sent to them singly. A pass counts when it is of this
        // template, belongs to the account and has isValid as a true boolean, so of three passes
        // with one set to false, two count. With no matching pass the campaign is still delivered,
        // with 0 sent.
        int64_t sent = 0;
        for (const StoredDocument& pass : documents_.candidates("passes", passes)) {
            const Value* valid = pass.fields.find("isValid");
            if (textField(pass.fields, "userId") == account && valid && valid->isBoolean() && valid->asBool()) {
                ++sent;
            }
        }
        const std::string id = campaign.path.substr(std::string(kCollection).size() + 1);
        StoredDocument push;
        push.path = "push_outbox/" + randomAlphanumeric(20).toStdString();
        push.fields.set("campaignId", id);
        push.fields.set("userId", account);
        push.fields.set("templateId", templateId);
        push.fields.set("recipients", sent);
        push.fields.set("at", static_cast<int64_t>(now));
        const Value* content = campaign.fields.find("content");
        if (content) {
            push.fields.set("content", *content);
        }
        push.createTime = firestore::Timestamp::fromMillis(now);
        push.updateTime = push.createTime;
        documents_.put(push);
        // trigger and content point into campaign.fields, so the map is changed only after both
        // have been used.
        firestore::Map stats;
        stats.set("sent", sent);
        stats.set("failed", static_cast<int64_t>(0));
        campaign.fields.set("stats", stats);
        campaign.fields.set("deliveredAt", static_cast<int64_t>(now));
        campaign.updateTime = firestore::Timestamp::fromMillis(now);
        documents_.put(campaign);
    }
}

HttpResponse CampaignsApi::list(const HttpRequest& request, const std::string& account)
{
    const std::string templateId = queryText(request, QStringLiteral("templateId")).toStdString();
    if (templateId.empty()) {
        return refusal(400, "A templateId is needed", "missing_template");
    }
    // The due pass covers all the account's campaigns, not just those of the requested template.
    // It is committed before the query below, so the answer already shows the new stats and
    // deliveredAt.
    SqliteTransaction transaction(documents_.database());
    deliverDue(account);
    transaction.commit();
    const CandidateFilter filter{{{"templateId", std::vector<std::string>{templateId}, std::nullopt, std::nullopt}}};
    std::vector<StoredDocument> found;
    for (StoredDocument& document : documents_.candidates(kCollection, filter)) {
        // The filter narrows by template only; this test keeps out campaigns of other accounts
        // that name the same template.
        if (textField(document.fields, "userId") == account) {
            found.push_back(std::move(document));
        }
    }
    // Newest first.
    auto createdOf = [](const StoredDocument& document) {
        // created is the millisecond count that create stores. A document without an integer there
        // is placed by its createTime, which is converted to the same unit so that both kinds sort
        // together.
        const Value* created = document.fields.find("created");
        return created && created->isInteger() ? created->asInteger() : document.createTime.toMillis();
    };
    // A stable sort, so campaigns with the same millisecond keep the order in which the store gave
    // them.
    std::stable_sort(found.begin(), found.end(), [&createdOf](const StoredDocument& a, const StoredDocument& b) {
        return createdOf(a) > createdOf(b);
    });
    Json campaigns = Json::array();
    for (const StoredDocument& document : found) {
        campaigns.push_back(answerOf(document));
    }
    return HttpResponse::json(200, {{"campaigns", campaigns}});
}

// The checks run in a fixed order and the first failure decides the answer: permission, armed
// fault, body, template, trigger, content, status. Nothing is written before all of them have
// passed.
HttpResponse CampaignsApi::create(const HttpRequest& request, const std::string& account)
{
    if (std::optional<HttpResponse> refused = refusalWithout(request, account, "campaigns.create")) {
        return *refused;
    }
    // Taken only after the permission check, so a refused caller does not use up a fault armed for
    // the next create.
    if (std::optional<HttpResponse> fault = faults_.take("/api/campaigns")) {
        return *fault;
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object()) {
        return refusal(400, "The body must be a JSON object", "invalid_body");
    }
    const std::string templateId = jsonString(*body, "templateId").value_or("");
    const std::optional<StoredDocument> owned =
        templateId.empty() ? std::nullopt : documents_.get("templates/" + templateId);
    // A template of another account gets the same 404 as one that does not exist, so the answer
    // does not tell them apart.
    if (!owned || textField(owned->fields, "userId") != account) {
        return refusal(404, "Template not found", "template_not_found");
    }
    const Json* trigger = jsonObject(*body, "trigger");
    if (trigger == nullptr || !knownTrigger(*trigger)) {
        return refusal(400, "The campaign needs a known trigger", "invalid_trigger");
    }
    const Json* content = jsonObject(*body, "content");
    if (content == nullptr || !content->is_object() || blank(*content, "title") || blank(*content, "body")) {
        return refusal(400, "The message needs a title and a body", "invalid_content");
    }
    const std::string status = jsonString(*body, "status").value_or("draft");
    if (status != "draft" && status != "active") {
        return refusal(400, "A new campaign is a draft or active", "invalid_status");
    }
    const std::string key = request.header("Idempotency-Key").toStdString();
    // A repeated key answers 200 with the id of the earlier campaign, where a new one answers 201.
    // The search stays within the account, so two accounts can use the same key. It follows the
    // checks above, so a repeat still needs a valid body, but that body is not compared with the
    // first one.
    if (!key.empty()) {
        const CandidateFilter mine{{{"userId", std::vector<std::string>{account}, std::nullopt, std::nullopt}}};
        for (const StoredDocument& earlier : documents_.candidates(kCollection, mine)) {
            if (textField(earlier.fields, "idempotencyKey") == key) {
                return HttpResponse::json(200, {{"success", true}, {"id", answerOf(earlier)["id"]}});
            }
        }
    }
    firestore::Map fields;
    try {
        for (const auto& [name, value] : body->items()) {
            // The id lives in the document path, and the other three are set below from the
            // server's own values, so what the body says about them is left out.
            if (name != "id" && name != "userId" && name != "stats" && name != "created") {
                fields.set(name, valueOf(value));
            }
        }
    } catch (const DocumentServiceError& error) {
        // valueOf throws for a whole number beyond int64, at any depth of the body. Nothing has
        // been stored by then.
        return HttpResponse::json(error.httpCode(), {{"success", false}, {"error", error.what()}});
    }
    const qint64 now = clock_.nowMs();
    // Set after the copy so that the checked status, including the "draft" default, replaces
    // whatever the body supplied.
    fields.set("status", status);
    fields.set("userId", account);
    fields.set("created", static_cast<int64_t>(now));
    firestore::Map stats;
    stats.set("sent", static_cast<int64_t>(0));
    stats.set("failed", static_cast<int64_t>(0));
    fields.set("stats", stats);
    if (!key.empty()) {
        fields.set("idempotencyKey", key);
    }
    const std::string id = randomAlphanumeric(20).toStdString();
    SqliteTransaction transaction(documents_.database());
    StoredDocument document;
    document.path = std::string(kCollection) + "/" + id;
    document.fields = std::move(fields);
    document.createTime = firestore::Timestamp::fromMillis(now);
    document.updateTime = document.createTime;
    documents_.put(document);
    transaction.commit();
    return HttpResponse::json(201, {{"success", true}, {"id", id}});
}

HttpResponse CampaignsApi::setStatus(const HttpRequest& request, const std::string& account, const std::string& id)
{
    if (std::optional<HttpResponse> refused = refusalWithout(request, account, "campaigns.edit")) {
        return *refused;
    }
    std::optional<StoredDocument> campaign = documents_.get(std::string(kCollection) + "/" + id);
    if (!campaign || textField(campaign->fields, "userId") != account) {
        return refusal(404, "Campaign not found", "campaign_not_found");
    }
    const auto body = request.jsonBody();
    // A missing body or one that is not an object gives "", which the next test refuses as an
    // invalid status.
    const std::string next = body && body->is_object() ? jsonString(*body, "status").value_or("") : "";
    if (next != "active" && next != "paused") {
        return refusal(400, "The status is active or paused", "invalid_status");
    }
    std::string current = textField(campaign->fields, "status");
    // A campaign stored without a status is treated as a draft, so it can be activated but not
    // paused.
    if (current.empty()) {
        current = "draft";
    }
    // Asking for the status the campaign already has succeeds and only renews updateTime. Draft to
    // paused is refused with 409, and so is any move out of archived, since next can only be
    // active or paused.
    const bool allowed = current == next || (current == "draft" && next == "active") ||
                         (current == "active" && next == "paused") || (current == "paused" && next == "active");
    if (!allowed) {
        return refusal(409, "This campaign cannot move to that status", "invalid_transition");
    }
    SqliteTransaction transaction(documents_.database());
    campaign->fields.set("status", next);
    campaign->updateTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    documents_.put(*campaign);
    transaction.commit();
    return HttpResponse::json(200, answerOf(*campaign));
}

// Keeps the document and changes only its status, so the campaign still appears in listings.
// Archiving works from any status and can be repeated. deliverDue passes over the campaign from
// then on, because it is no longer active.
HttpResponse CampaignsApi::archive(const HttpRequest& request, const std::string& account, const std::string& id)
{
    if (std::optional<HttpResponse> refused = refusalWithout(request, account, "campaigns.delete")) {
        return *refused;
    }
    std::optional<StoredDocument> campaign = documents_.get(std::string(kCollection) + "/" + id);
    if (!campaign || textField(campaign->fields, "userId") != account) {
        return refusal(404, "Campaign not found", "campaign_not_found");
    }
    SqliteTransaction transaction(documents_.database());
    campaign->fields.set("status", "archived");
    campaign->updateTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    documents_.put(*campaign);
    transaction.commit();
    return HttpResponse::json(200, {{"success", true}});
}

} // namespace merovin::sandbox
