/*
 * Settles which account a request acts in and whether its caller may do a thing there.
 * actingAccountOf accepts an API key or a bearer token; signedInOwnerOf builds on it and lets only
 * an owner's token through. callerMayDo does not check a key itself, so it has to come after the
 * request has been accepted. refusal is written when no account is returned and otherwise left
 * alone.
 */
#include "tools/sandbox/api/api_caller.h"

namespace merovin::sandbox {

namespace {

using firestore::Value;

// Differences are gathered over the whole text instead of stopping at the first, so the time does
// not tell how many characters match: ab against ac leaves 0x62 ^ 0x63 = 1. Unequal lengths return
// early, which also keeps b[i] in range.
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

bool callerMayDo(const HttpRequest& request, const std::string& account, CallerResolver& callers,
                 const std::vector<std::string>& permissions)
{
    const QByteArray token = bearerToken(request);
    if (!request.header("X-API-Key").isEmpty() || token.isEmpty()) {
        return true; // the account's own key, checked by actingAccountOf
    }
    const CallerResolution resolution = callers.resolve(token);
    return resolution.outcome == CallerResolution::Outcome::signedIn &&
           resolution.caller.mayDoAny(account, permissions);
}

HttpResponse missingPermission()
{
    return HttpResponse::json(
        403, {{"success", false}, {"error", "Your role doesn't allow this."}, {"reason", "missing_permission"}});
}

HttpResponse apiError(int status, const char* message)
{
    return HttpResponse::json(status, {{"success", false}, {"error", message}});
}

std::optional<std::string> actingAccountOf(const HttpRequest& request, DocumentStore& documents,
                                           CallerResolver& callers, HttpResponse& refusal)
{
    const QByteArray apiKey = request.header("X-API-Key");
    // A key takes precedence: a wrong one is refused even when a valid token comes with it.
    if (!apiKey.isEmpty()) {
        const std::string key = apiKey.toStdString();
        for (const StoredDocument& user : documents.candidates("users", {})) {
            const Value* stored = user.fields.find("apiKey");
            // Users without a key, or with an empty one, match nothing.
            if (stored && stored->isString() && !stored->asString().empty() &&
                constantTimeEqual(stored->asString(), key)) {
                return user.path.substr(std::string("users/").size());
            }
        }
        refusal = apiError(401, "Invalid API key");
        return std::nullopt;
    }
    const QByteArray token = bearerToken(request);
    if (token.isEmpty()) {
        refusal = apiError(401, "Missing credentials");
        return std::nullopt;
    }
    const CallerResolution resolution = callers.resolve(token);
    if (resolution.outcome != CallerResolution::Outcome::signedIn) {
        refusal = apiError(401, "Invalid ID token");
        return std::nullopt;
    }
    const QByteArray acting = request.header("X-Merovin-Account");
    const std::string account = acting.isEmpty() ? resolution.caller.uid : acting.toStdString();
    if (!resolution.caller.mayActIn(account)) {
        refusal = apiError(403, "Not allowed to act in this account");
        return std::nullopt;
    }
    return account;
}

std::optional<std::string> signedInOwnerOf(const HttpRequest& request, DocumentStore& documents,
                                           CallerResolver& callers, HttpResponse& refusal)
{
    const QByteArray token = bearerToken(request);
    HttpRequest signedIn = request;
    // With a token the key is removed, so that actingAccountOf takes the token route. Without one
    // the key stays: a wrong key gets 401 there and a right one the 403 below.
    if (!token.isEmpty()) {
        signedIn.headers.remove("X-API-Key");
    }
    const std::optional<std::string> account = actingAccountOf(signedIn, documents, callers, refusal);
    if (!account) {
        return std::nullopt;
    }
    // The caller is resolved again because actingAccountOf returns only the account.
    if (token.isEmpty() || !callers.resolve(token).caller.owns(*account)) {
        refusal = HttpResponse::json(403, {{"success", false},
                                           {"error", "Only the account owner, signed in, may do this."},
                                           {"reason", "owner_only"}});
        return std::nullopt;
    }
    return account;
}

} // namespace merovin::sandbox
