#include "tools/sandbox/api/pass_api.h"

#include "tools/sandbox/api/pass_loyalty.h"

#include "platform/sqlite/sqlite_database.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/firestore/document_service_error.h"

#include <charconv>
#include <limits>

namespace merovin::sandbox {

namespace {

using firestore::Map;
using firestore::Value;

HttpResponse errorAnswer(int status, const char* message)
{
    return HttpResponse::json(status, {{"success", false}, {"error", message}});
}

// A whole JSON number that fits int64, else nullopt (JSON numbers above int64 parse as unsigned).
std::optional<int64_t> wholeNumberOf(const Json& json)
{
    if (json.is_number_unsigned()) {
        const auto value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<int64_t>(value);
    }
    if (json.is_number_integer()) {
        return json.get<int64_t>();
    }
    return std::nullopt;
}

// The document value of a body value; throws DocumentServiceError for a number no document value holds.
Value valueOf(const Json& json)
{
    if (json.is_boolean()) {
        return json.get<bool>();
    }
    if (json.is_number_integer()) {
        const auto whole = wholeNumberOf(json);
        if (!whole) {
            throw DocumentServiceError::invalidArgument("A whole number is outside the 64-bit range.");
        }
        return *whole;
    }
    if (json.is_number()) {
        return json.get<double>();
    }
    if (json.is_string()) {
        return json.get<std::string>();
    }
    if (json.is_array()) {
        firestore::Array list;
        for (const Json& element : json) {
            list.push_back(valueOf(element));
        }
        return list;
    }
    if (json.is_object()) {
        Map map;
        for (const auto& [key, element] : json.items()) {
            map.set(key, valueOf(element));
        }
        return map;
    }
    return Value();
}

// A stored count: a whole number, or its decimal text; none yet counts as 0. nullopt for anything else.
std::optional<int64_t> countOf(const Value* value)
{
    if (!value) {
        return 0;
    }
    if (value->isInteger()) {
        return value->asInteger();
    }
    if (!value->isString()) {
        return std::nullopt;
    }
    const std::string& text = value->asString();
    int64_t count = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return count;
}

bool constantTimeEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace

PassApi::PassApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock)
    : documents_(documents), callers_(callers), clock_(clock)
{
    documents_.database().exec("CREATE TABLE IF NOT EXISTS pass_api_requests (account TEXT NOT NULL, key TEXT NOT "
                               "NULL, status INTEGER NOT NULL, body BLOB NOT NULL, created INTEGER NOT NULL, "
                               "PRIMARY KEY (account, key))");
}

std::optional<std::string> PassApi::accountOf(const HttpRequest& request, HttpResponse& refusal)
{
    const QByteArray apiKey = request.header("X-API-Key");
    if (!apiKey.isEmpty()) {
        const std::string key = apiKey.toStdString();
        for (const StoredDocument& user : documents_.candidates("users", {})) {
            const Value* stored = user.fields.find("apiKey");
            if (stored && stored->isString() && !stored->asString().empty() &&
                constantTimeEqual(stored->asString(), key)) {
                return user.path.substr(std::string("users/").size());
            }
        }
        refusal = errorAnswer(401, "Invalid API key");
        return std::nullopt;
    }
    const QByteArray token = bearerToken(request);
    if (token.isEmpty()) {
        refusal = errorAnswer(401, "Missing credentials");
        return std::nullopt;
    }
    const CallerResolution resolution = callers_.resolve(token);
    if (resolution.outcome != CallerResolution::Outcome::signedIn) {
        refusal = errorAnswer(401, "Invalid ID token");
        return std::nullopt;
    }
    const QByteArray acting = request.header("X-Merovin-Account");
    const std::string account = acting.isEmpty() ? resolution.caller.uid : acting.toStdString();
    if (!resolution.caller.mayActIn(account)) {
        refusal = errorAnswer(403, "Not allowed to act in this account");
        return std::nullopt;
    }
    return account;
}

HttpResponse PassApi::handleUpdate(const HttpRequest& request)
{
    if (request.method != "PATCH") {
        return errorAnswer(405, "Method not allowed");
    }
    HttpResponse refusal;
    const std::optional<std::string> account = accountOf(request, refusal);
    if (!account) {
        return refusal;
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object() || !body->contains("id") || !(*body)["id"].is_string() ||
        (*body)["id"].get<std::string>().empty() || (*body)["id"].get<std::string>().find('/') != std::string::npos) {
        return errorAnswer(400, "A pass id is required");
    }
    const QByteArray key = request.header("Idempotency-Key");
    if (key.size() > kMaxKeyLength) {
        return errorAnswer(400, "The Idempotency-Key is too long");
    }
    SqliteDatabase& db = documents_.database();
    SqliteTransaction transaction(db);
    if (!key.isEmpty()) {
        auto forget = db.prepare("DELETE FROM pass_api_requests WHERE created < ?");
        forget.bind(1, static_cast<std::int64_t>(clock_.nowMs() - kKeyLifetimeMs));
        forget.step();
        auto seen = db.prepare("SELECT status, body FROM pass_api_requests WHERE account = ? AND key = ?");
        seen.bind(1, *account);
        seen.bind(2, key.toStdString());
        if (seen.step()) {
            HttpResponse first;
            first.status = static_cast<int>(seen.columnInt(0));
            first.headers.set("Content-Type", "application/json");
            first.body = seen.columnBlob(1);
            return first;
        }
    }
    HttpResponse answer;
    try {
        answer = PassLoyalty::isLoyaltyBody(*body) ? PassLoyalty::apply(documents_, *body, *account, clock_.nowMs())
                                                   : update(*body, *account);
    } catch (const DocumentServiceError& error) {
        // A value the document rules refuse: nothing is stored.
        answer = HttpResponse::json(error.httpCode(), {{"success", false}, {"error", error.what()}});
    }
    if (!key.isEmpty()) {
        auto remember =
            db.prepare("INSERT INTO pass_api_requests (account, key, status, body, created) VALUES (?, ?, ?, ?, ?)");
        remember.bind(1, *account);
        remember.bind(2, key.toStdString());
        remember.bind(3, answer.status);
        remember.bindBlob(4, answer.body);
        remember.bind(5, static_cast<std::int64_t>(clock_.nowMs()));
        remember.step();
    }
    transaction.commit();
    const Fault fault = nextFault_.exchange(Fault::none);
    if (fault == Fault::drop) {
        answer.dropConnection = true;
    } else if (fault == Fault::garble) {
        answer.body = "{\"success\": tr";
    }
    return answer;
}

bool PassApi::armFault(const std::string& kind)
{
    if (kind == "drop") {
        nextFault_ = Fault::drop;
    } else if (kind == "garble") {
        nextFault_ = Fault::garble;
    } else if (kind == "none") {
        nextFault_ = Fault::none;
    } else {
        return false;
    }
    return true;
}

HttpResponse PassApi::update(const Json& body, const std::string& account)
{
    const std::string path = "passes/" + body["id"].get<std::string>();
    SqliteTransaction transaction(documents_.database());
    std::optional<StoredDocument> pass = documents_.get(path);
    const Value* owner = pass ? pass->fields.find("userId") : nullptr;
    if (!pass || !owner || !owner->isString() || owner->asString() != account) {
        // Another account's pass answers as a missing one.
        return errorAnswer(404, "Pass not found");
    }
    Map& fields = pass->fields;
    Map custom;
    if (const Value* stored = fields.find("customFields"); stored && stored->isMap()) {
        custom = stored->asMap();
    }
    if (body.contains("isValid")) {
        if (!body["isValid"].is_boolean()) {
            return errorAnswer(400, "isValid must be a boolean");
        }
        fields.set("isValid", body["isValid"].get<bool>());
    }
    if (const auto it = body.find("customFields"); it != body.end()) {
        if (!it->is_object()) {
            return errorAnswer(400, "customFields must be an object");
        }
        for (const auto& [key, value] : it->items()) {
            custom.set(key, valueOf(value));
        }
    }
    if (const auto it = body.find("customFieldIncrements"); it != body.end()) {
        if (!it->is_object()) {
            return errorAnswer(400, "customFieldIncrements must be an object");
        }
        for (const auto& [key, by] : it->items()) {
            const std::optional<int64_t> step = wholeNumberOf(by);
            if (!step) {
                return errorAnswer(400, "increments must be whole numbers");
            }
            const std::optional<int64_t> current = countOf(custom.find(key));
            if (!current) {
                return errorAnswer(400, "the field to raise does not hold a whole number");
            }
            int64_t raised = 0;
            if (__builtin_add_overflow(*current, *step, &raised)) {
                return errorAnswer(400, "the raised count is outside the 64-bit range");
            }
            custom.set(key, std::to_string(raised));
        }
    }
    if (const auto it = body.find("validUntil"); it != body.end() && it->is_string()) {
        custom.set("validUntil", it->get<std::string>());
    }
    if (const auto it = body.find("membershipPlanId"); it != body.end() && it->is_string()) {
        fields.set("membershipPlanId", it->get<std::string>());
    }
    fields.set("customFields", custom);
    fields.set("updated", static_cast<int64_t>(clock_.nowMs()));
    pass->updateTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    documents_.put(*pass);
    transaction.commit();
    return HttpResponse::json(200, {{"success", true}, {"id", body["id"]}});
}

} // namespace merovin::sandbox
