#include "tools/sandbox/api/api_caller.h"

#include "tools/sandbox/firestore/document_service_error.h"

#include <limits>

namespace merovin::sandbox {

using firestore::Map;
using firestore::Value;

namespace {

HttpResponse errorAnswer(int status, const char* message)
{
    return HttpResponse::json(status, {{"success", false}, {"error", message}});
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

std::optional<std::string> actingAccountOf(DocumentStore& documents, CallerResolver& callers,
                                           const HttpRequest& request, HttpResponse& refusal)
{
    const QByteArray apiKey = request.header("X-API-Key");
    if (!apiKey.isEmpty()) {
        const std::string key = apiKey.toStdString();
        for (const StoredDocument& user : documents.candidates("users", {})) {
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
    const CallerResolution resolution = callers.resolve(token);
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

} // namespace merovin::sandbox
