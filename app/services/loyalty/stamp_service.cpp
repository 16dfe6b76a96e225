/*
 * Changes a pass's counters over HTTP and turns the answers into results. The three operations
 * take the same course: check the template's owner, get the device id, build the body, send it,
 * check the status, start the cache refresh, read the answer. They share send, which gives a
 * non-owner client one request and an owner up to two, on different hosts. No state is kept
 * between calls; what an operation needs after the answer stays in its own coroutine frame.
 */
#include "app/services/loyalty/stamp_service.h"

#include "app/config/auth_endpoints.h"
#include "app/log/log_categories.h"
#include "app/services/loyalty/stamp_requests.h"
#include "app/services/mobile/device_id_service.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QDebug>

namespace merovin {

using firestore::Map;
using firestore::Value;

namespace {

// QUrl::host() returns an IPv6 address without its brackets, so the bare "::1" matches. The
// comparison is exact: other addresses of the 127 range do not count as loopback.
bool isLoopback(const QUrl& url)
{
    const QString host = url.host();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

// The host's pass endpoint; an address that is not https (loopback aside) is refused: the key is sent there.
QUrl passUrl(const QString& host, const QString& path)
{
    // Joined as plain text: the paths begin with a slash, so a host ending in one would give a
    // double slash.
    const QUrl url(host + path);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && !isLoopback(url))) {
        throw StampError("insecure-host", QStringLiteral("Pass API host is not https"));
    }
    return url;
}

// Takes its arguments by value because the coroutine suspends before using the URL and body;
// references could dangle by then.
QCoro::Task<HttpResponse> patchWithKey(AuthedHttp owner, QUrl url, QByteArray body)
{
    HttpCall call;
    call.method = "PATCH";
    call.url = std::move(url);
    // Assigned before the set calls below: it replaces the whole header set and would wipe headers
    // added earlier.
    call.headers = co_await owner.authHeaders();
    call.headers.set("Content-Type", "application/json");
    call.headers.set("X-Merovin-Client", "merovin-app");
    call.body = std::move(body);
    // A followed redirect could lead to a host passUrl has not checked. The 3xx answer comes back
    // instead, and the operations count it as a failure.
    call.followRedirects = false;
    co_return co_await owner.transport().send(std::move(call));
}

// Prefix "Claim failed: ", status 409 and body "busy" give "Claim failed: 409 - busy".
QString failureText(const char* prefix, const HttpResponse& response)
{
    return QString::fromLatin1(prefix) + QString::number(response.status) + QStringLiteral(" - ") +
           QString::fromUtf8(response.body);
}

// The pointer leads into the caller's optional and is valid only while that lives. The callers
// pass a coroutine parameter, which lasts to the end of the operation.
const Map* designOf(const std::optional<Map>& design)
{
    return design ? &*design : nullptr;
}

// A refused change: the role may not make it (403), else the request failed.
void throwFailure(const char* code, const char* prefix, const HttpResponse& response)
{
    // Replaces the caller's code, so a refused role looks the same for stamps, points and claims;
    // the prefix still tells which it was.
    if (response.status == 403) {
        throw StampError("permission-denied", failureText(prefix, response));
    }
    throw StampError(code, failureText(prefix, response));
}

// Runs detached, so it owns its path and holds the store through a QPointer, which turns null if
// the store is destroyed first.
QCoro::Task<> readIntoCache(QPointer<firestore::Firestore> db, std::string path)
{
    if (!db) {
        co_return;
    }
    try {
        // The document itself is dropped; the server read is made for its effect on the cache. A
        // failure is only logged, as the change has already been applied.
        co_await db->doc(path).get(firestore::Source::server);
    } catch (const std::exception& error) {
        qCDebug(lcMemberships).noquote() << QStringLiteral("Cached pass not refreshed after a loyalty change: ") +
                                                QString::fromUtf8(error.what());
    }
}

// Reads the changed pass into the desk's cache, on the application's scope: the change is made whatever
// happens to its caller.
void refreshCachedPass(const QPointer<firestore::Firestore>& db, const Map& pass)
{
    // Without a non-empty string id the path would be just "passes/", which names no document, so
    // the refresh is skipped.
    const Value* id = pass.find("id");
    if (!db || !id || !id->isString() || id->asString().empty()) {
        return;
    }
    const std::string path = "passes/" + id->asString();
    // The lambda only calls readIntoCache, which copies both values into its own frame, so the
    // task does not depend on the lambda's captures.
    TaskScope::application().start([db, path] { return readIntoCache(db, path); });
}

} // namespace

// An empty userId is refused before the comparison; otherwise it would match an empty accountId.
QString StampService::ownerOf(const Map& templateRecord, const QString& accountId)
{
    const Value* owner = templateRecord.find("userId");
    if (!owner || !owner->isString() || owner->asString().empty()) {
        throw StampError("owner-not-found", QStringLiteral("Template owner not found"));
    }
    const QString ownerId = QString::fromStdString(owner->asString());
    if (ownerId != accountId) {
        throw StampError("foreign-template", QStringLiteral("Template belongs to another account"));
    }
    return ownerId;
}

QCoro::Task<HttpResponse> StampService::send(StampAccount account, Json body)
{
    if (!account.client) {
        throw StampError("api-key-not-found", QStringLiteral("API key not found"));
    }
    const AuthedHttp client = *account.client;
    if (!client.isOwner()) {
        HttpResponse answer = co_await client.patch(QStringLiteral("/pass"), std::move(body));
        co_return answer;
    }
    const AuthEndpoints endpoints = AuthEndpoints::current();
    // Both addresses are built before the first request, so an unacceptable second host stops the
    // call even when the first would have answered.
    const QUrl first = passUrl(endpoints.passApiUrl, QStringLiteral("/pass/"));
    const QUrl second = passUrl(endpoints.webAppUrl, QStringLiteral("/api/pass/"));
    const QByteArray bytes = toBytes(body);
    bool unanswered = false;
    try {
        // Any HTTP answer ends the call here, a 500 included; the second host is tried only after
        // a network error or a timeout.
        HttpResponse answer = co_await patchWithKey(client, first, bytes);
        co_return answer;
    } catch (const HttpError& error) {
        if (error.kind() != HttpError::Kind::network) {
            throw;
        }
        // co_await is not allowed inside a catch handler, so the handlers only set a flag and the
        // second request follows after the try block.
        unanswered = true;
    } catch (const HttpTimeoutError&) {
        unanswered = true;
    }
    Q_ASSERT(unanswered);
    HttpResponse answer = co_await patchWithKey(client, second, bytes);
    co_return answer;
}

QCoro::Task<StampApplyResult> StampService::applyStampOperation(StampAccount account, Map pass, Map templateRecord,
                                                                std::optional<Map> passTemplate, QString operation,
                                                                int count, bool isTotal,
                                                                std::optional<QString> locationId)
{
    const QString ownerId = ownerOf(templateRecord, account.accountId);
    const QString deviceId = co_await DeviceIdService::getDeviceId();
    Json body = stamp_requests::stampBody(pass, operation, count, isTotal, deviceId, locationId, ownerId);
    // Copied out now because the next line moves the account into send; the refresh needs the
    // store afterwards.
    const QPointer<firestore::Firestore> db = account.db;
    const HttpResponse response = co_await send(std::move(account), std::move(body));
    if (response.status >= 300) {
        throwFailure("stamp-update-failed", "Stamp update failed: ", response);
    }
    // Started before the answer is parsed, so an unreadable answer does not prevent the refresh.
    refreshCachedPass(db, pass);
    std::optional<StampApplyResult> result = stamp_requests::stampResultOf(response.body, pass, designOf(passTemplate));
    // An unreadable answer does not throw: the status was below 300, and an error would report an
    // applied change as failed.
    co_return result ? *std::move(result) : stamp_requests::unreadResultOf(pass, designOf(passTemplate));
}

// Amount and operation are used twice: in the request body, and again in balanceResultOf for an
// answer that gives no balance.
QCoro::Task<double> StampService::applyBalanceOperation(StampAccount account, double amount, QString operation,
                                                        Map pass, Map templateRecord)
{
    const QString ownerId = ownerOf(templateRecord, account.accountId);
    const QString deviceId = co_await DeviceIdService::getDeviceId();
    Json body = stamp_requests::balanceBody(pass, operation, amount, deviceId, ownerId);
    const QPointer<firestore::Firestore> db = account.db;
    const HttpResponse response = co_await send(std::move(account), std::move(body));
    if (response.status >= 300) {
        throwFailure("points-update-failed", "Points update failed: ", response);
    }
    refreshCachedPass(db, pass);
    co_return stamp_requests::balanceResultOf(response.body, pass, amount, operation);
}

// The template arguments come in the opposite order to applyStampOperation. A plain Map converts
// to an optional one, so two plain Maps given the wrong way round still compile. templateRecord
// serves only the owner check, passTemplate only the reading of the answer.
QCoro::Task<StampApplyResult> StampService::claimTier(StampAccount account, Map pass, std::optional<Map> passTemplate,
                                                      Map templateRecord, int threshold)
{
    const QString ownerId = ownerOf(templateRecord, account.accountId);
    const QString deviceId = co_await DeviceIdService::getDeviceId();
    Json body = stamp_requests::claimTierBody(pass, threshold, deviceId, ownerId);
    const QPointer<firestore::Firestore> db = account.db;
    const HttpResponse response = co_await send(std::move(account), std::move(body));
    if (response.status >= 300) {
        throwFailure("claim-failed", "Claim failed: ", response);
    }
    refreshCachedPass(db, pass);
    std::optional<StampApplyResult> result = stamp_requests::claimResultOf(response.body, pass, designOf(passTemplate));
    co_return result ? *std::move(result) : stamp_requests::unreadResultOf(pass, designOf(passTemplate));
}

} // namespace merovin
