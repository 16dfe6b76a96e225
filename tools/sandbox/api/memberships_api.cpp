/*
 * Lists the active memberships of the person behind the bearer token, joining each to the
 * account's users document for the business name. The path is tested first, then the method and
 * the token, so other paths fall through to the caller untouched.
 */
#include "tools/sandbox/api/memberships_api.h"

#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/body_values.h"

namespace merovin::sandbox {

std::optional<HttpResponse> MembershipsApi::handle(const HttpRequest& request, const QStringList& segments)
{
    if (segments != QStringList{QStringLiteral("api"), QStringLiteral("memberships")}) {
        return std::nullopt;
    }
    if (request.method != "GET") {
        return apiError(405, "Method not allowed");
    }
    const QByteArray token = bearerToken(request);
    if (token.isEmpty()) {
        return apiError(401, "Missing credentials");
    }
    const CallerResolution resolution = callers_.resolve(token);
    if (resolution.outcome != CallerResolution::Outcome::signedIn) {
        return apiError(401, "Invalid ID token");
    }
    FieldCondition byUser;
    byUser.field = "userId";
    byUser.oneOf = std::vector{resolution.caller.uid};
    Json memberships = Json::array();
    // The condition narrows by person only; the status is tested in the loop.
    for (const StoredDocument& membership : documents_.candidates("memberships", {{byUser}})) {
        if (fieldText(membership.fields, "status") != "active") {
            continue;
        }
        const std::string account = fieldText(membership.fields, "accountId");
        // The id is what follows the last slash of the path: "memberships/m1" gives "m1".
        Json entry = {{"id", membership.path.substr(membership.path.rfind('/') + 1)},
                      {"accountId", account},
                      {"role", fieldText(membership.fields, "role")},
                      {"permissions", fieldTexts(membership.fields, "permissions")},
                      {"status", "active"}};
        // Without an account there is no users document to look up, and the entry goes out without
        // a companyName.
        const std::optional<StoredDocument> owner = account.empty() ? std::nullopt : documents_.get("users/" + account);
        const std::string company = owner ? fieldText(owner->fields, "companyName") : std::string();
        if (!company.empty()) {
            entry["companyName"] = company;
        }
        memberships.push_back(std::move(entry));
    }
    return HttpResponse::json(200, {{"memberships", memberships}});
}

} // namespace merovin::sandbox
