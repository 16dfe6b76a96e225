#include "tools/sandbox/api/api_caller.h"

namespace merovin::sandbox {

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

std::optional<std::string> apiAccountOf(DocumentStore& documents, CallerResolver& callers, const HttpRequest& request,
                                        HttpResponse& refusal)
{
    const QByteArray apiKey = request.header("X-API-Key");
    if (!apiKey.isEmpty()) {
        const std::string key = apiKey.toStdString();
        for (const StoredDocument& user : documents.candidates("users", {})) {
            const firestore::Value* stored = user.fields.find("apiKey");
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
