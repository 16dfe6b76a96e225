/*
 * Wraps the team endpoints of the REST API as coroutines that hold no state. Each method builds
 * its query or JSON body and hands it to one shared call, which sends the request under the time
 * limit and turns an unsuccessful status into an Error with a text for the user. The list methods
 * then parse the answer and convert it to records; the changing methods await success and ignore
 * the answer's body.
 */
#include "app/services/team/sub_account_service.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/utils/http_text.h"
#include "platform/json/json.h"

#include <stdexcept>

namespace merovin {

namespace {

// A body shown as the error is cut here: a server page must not flood the sheet.
constexpr qsizetype kErrorTextLimit = 200;

} // namespace

// Example: {"error":null,"message":"Seat limit"} gives "Seat limit".
// {"error":{"code":1},"message":"Seat limit"} gives the body text, because an `error` that is
// present but not a string still rules out `message`.
QString teamErrorText(const QByteArray& body, const QString& statusText)
{
    const QString text = utf8Body(body);
    if (const std::optional<Json> parsed = parseJson(body); parsed && parsed->is_object()) {
        const auto error = parsed->find("error");
        // Starts as JSON null, which fails the string check below when neither key is there.
        Json taken;
        if (error != parsed->end() && !error->is_null()) {
            taken = *error;
        } else if (const auto message = parsed->find("message"); message != parsed->end()) {
            taken = *message;
        }
        if (taken.is_string() && !taken.get<std::string>().empty()) {
            return QString::fromStdString(taken.get<std::string>());
        }
    }
    // Reached for a body that is no JSON object or has no usable text; an empty body, say from a
    // gateway, falls to the status text.
    return text.isEmpty() ? statusText : text.left(kErrorTextLimit);
}

namespace {

// The parameters are taken by value because a coroutine keeps them in its own frame across the
// await, where references to a caller's temporaries could dangle.
QCoro::Task<HttpResponse> call(AuthedHttp api, QByteArray method, QString path,
                               std::optional<AuthedHttp::Query> query = std::nullopt,
                               std::optional<Json> body = std::nullopt)
{
    AuthedHttp::Call request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.query = std::move(query);
    // Without a body none is set on the request, as for GET and DELETE here.
    if (body) {
        request.setBody(*body);
    }
    request.timeoutMs = SubAccountService::kCallLimitMs;
    HttpResponse response = co_await api.send(std::move(request));
    if (!response.isSuccess()) {
        const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(AppL10n::locale());
        const QString text = teamErrorText(response.body, texts->requestFailedWithStatus(response.status));
        // The status goes into the code, such as "http-403", so callers can tell refusals apart
        // without reading the text.
        throw Error({"team", "http-" + std::to_string(response.status)}, UserText{text.toStdString()});
    }
    co_return response;
}

// Checks only that the answer is JSON; its shape is left to the converters that the list methods
// call. An empty body counts as malformed.
Json answerOf(const HttpResponse& response)
{
    const std::optional<Json> answer = parseJson(response.body);
    if (!answer) {
        throw Error({"team", "malformed-answer"}, "The server's answer is not JSON");
    }
    return *answer;
}

} // namespace

QCoro::Task<std::vector<SubAccount>> SubAccountService::listSubAccounts(AuthedHttp api)
{
    const HttpResponse response = co_await call(std::move(api), "GET", QStringLiteral("/users/sub-accounts"));
    co_return subAccountsOf(answerOf(response));
}

QCoro::Task<std::vector<TeamInvitation>> SubAccountService::listInvitations(AuthedHttp api)
{
    const HttpResponse response = co_await call(std::move(api), "GET", QStringLiteral("/users/invitations"));
    co_return pendingInvitationsOf(answerOf(response));
}

QCoro::Task<std::vector<TeamLocationChoice>> SubAccountService::listLocations(AuthedHttp api)
{
    const HttpResponse response = co_await call(std::move(api), "GET", QStringLiteral("/locations"));
    co_return locationChoicesOf(answerOf(response));
}

QCoro::Task<> SubAccountService::createInvitation(AuthedHttp api, QString email, QString displayName,
                                                  QStringList permissions, std::optional<QString> role,
                                                  QStringList locationIds, std::optional<QString> primaryLocationId)
{
    Json body = invitationBody(email, displayName, permissions, role, locationIds, primaryLocationId);
    QCoro::Task<HttpResponse> inviting =
        call(std::move(api), "POST", QStringLiteral("/users/invitations"), std::nullopt, std::move(body));
    co_await std::move(inviting);
}

// Sends the name, the active flag and the whole permission list each time, so the caller must pass
// current values also for what it doesn't mean to change.
QCoro::Task<> SubAccountService::updateSubAccount(AuthedHttp api, QString userId, QString displayName, bool isActive,
                                                  QStringList permissions)
{
    Json body = Json::object();
    body["userId"] = userId.toStdString();
    body["displayName"] = displayName.toStdString();
    body["isActive"] = isActive;
    // Made an array explicitly: a default Json is null, and an empty permission list must go out
    // as [].
    Json keys = Json::array();
    for (const QString& key : permissions) {
        keys.push_back(key.toStdString());
    }
    body["permissions"] = std::move(keys);
    QCoro::Task<HttpResponse> updating =
        call(std::move(api), "PATCH", QStringLiteral("/users/sub-accounts"), std::nullopt, std::move(body));
    co_await std::move(updating);
}

// The id travels in the query, not in a body.
QCoro::Task<> SubAccountService::deleteSubAccount(AuthedHttp api, QString userId)
{
    AuthedHttp::Query query;
    query.insert(QStringLiteral("userId"), userId);
    QCoro::Task<HttpResponse> deleting =
        call(std::move(api), "DELETE", QStringLiteral("/users/sub-accounts"), std::move(query));
    co_await std::move(deleting);
}

QCoro::Task<> SubAccountService::cancelInvitation(AuthedHttp api, QString invitationId)
{
    AuthedHttp::Query query;
    query.insert(QStringLiteral("invitationId"), invitationId);
    QCoro::Task<HttpResponse> cancelling =
        call(std::move(api), "DELETE", QStringLiteral("/users/invitations"), std::move(query));
    co_await std::move(cancelling);
}

} // namespace merovin
