/*
 * Sends terminal and door requests and returns their decoded answers. The public operations build
 * a path and, where needed, a JSON body, then go through call(), which adds the headers, sends the
 * request and passes status and body to decodeTerminalAnswer. Refusals therefore surface as
 * exceptions from that one place, and operations without a result just await the call and drop the
 * answer. The only state is the optional api_, which is not changed after construction.
 */
#include "app/services/terminals/terminal_service.h"

#include "app/config/auth_endpoints.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/error_texts.h"
#include "app/log/log_categories.h"
#include "app/services/auth/acting_account.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/terminals/terminal_api_exception.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QDebug>
#include <QUuid>

namespace merovin {

namespace {

QString kindName(TerminalKind kind)
{
    // Every kind other than zkteco is sent as vtap, so a new TerminalKind needs its own case here.
    return kind == TerminalKind::zkteco ? QStringLiteral("zkteco") : QStringLiteral("vtap");
}

} // namespace

TerminalService::TerminalService(AuthedHttp api) : api_(std::move(api))
{
}

std::shared_ptr<TerminalService> TerminalService::forSession(const std::shared_ptr<CloudClients>& clients)
{
    // Without clients there is still a service object, so callers need no null check.
    if (!clients) {
        return std::make_shared<TerminalService>(AuthedHttp::collaborator(std::nullopt, {}));
    }
    return std::make_shared<TerminalService>(clients->userApi(ActingAccount::headerAccountId));
}

Json TerminalService::createBody(TerminalKind kind, const QString& serialNumber, const QString& locationId,
                                 const QString& label, qint64 doorNumber)
{
    Json body = Json::object();
    body["kind"] = kindName(kind).toStdString();
    body["serialNumber"] = serialNumber.toStdString();
    body["locationId"] = locationId.toStdString();
    body["label"] = label.toStdString();
    body["doorNumber"] = doorNumber;
    return body;
}

Json TerminalService::openDoorBody(const QString& locationId, const QString& serialNumber, qint64 doorId)
{
    Json body = Json::object();
    body["locationId"] = locationId.toStdString();
    body["serialNumber"] = serialNumber.toStdString();
    body["doorId"] = doorId;
    body["seconds"] = kOpenSeconds;
    return body;
}

// Parameters are taken by value because the coroutine reads them after it has suspended;
// references to a caller's temporaries could dangle by then.
QCoro::Task<Json> TerminalService::call(QByteArray method, QStringList segments, std::optional<Json> body,
                                        QByteArray idempotencyKey)
{
    // api_ is empty when a subclass used the protected default constructor; a subclass that does
    // not override an operation gets this 401 instead of a read of an empty optional.
    if (!api_) {
        throw TerminalApiException(401, texts::errorNotSignedIn(*ScreenTexts(nullptr)));
    }
    // The copy lives in the coroutine frame, so nothing after this line reads a member of the
    // service.
    const AuthedHttp api = *api_;
    HttpCall http;
    http.method = method;
    http.url = QUrl(AuthEndpoints::current().webAppUrl + AuthedHttp::pathOf(segments));
    http.timeoutMs = kTimeoutMs;
    // A redirect comes back as its own 3xx status, which decodeTerminalAnswer throws as a refusal.
    // With redirects followed, the page at the target could pass for a success.
    http.followRedirects = false;
    try {
        http.headers = co_await api.headers();
    } catch (const AuthedHttpStateError&) {
        // A failure to build the headers for lack of a usable session is reported just like a 401
        // from the server, so callers handle one exception type.
        throw TerminalApiException(401, texts::errorNotSignedIn(*ScreenTexts(nullptr)));
    }
    // Set after the headers were fetched, since that assignment replaces the whole header set.
    if (!idempotencyKey.isEmpty()) {
        http.headers.set(QByteArrayLiteral("Idempotency-Key"), idempotencyKey);
    }
    if (body) {
        http.body = QByteArray::fromStdString(body->dump());
    }
    QCoro::Task<HttpResponse> sending = api.transport().send(std::move(http));
    const HttpResponse response = co_await std::move(sending);
    // `http` was moved into the send, so the log reads the method and path from the parameters.
    // Neither body nor headers are logged.
    qCDebug(lcDoors).noquote() << "TerminalService:" << method << segments.join(QLatin1Char('/')) << "answered"
                               << response.status;
    co_return decodeTerminalAnswer(response.status, response.body);
}

QCoro::Task<> TerminalService::create(TerminalKind kind, QString serialNumber, QString locationId, QString label,
                                      qint64 doorNumber)
{
    const Json body = createBody(kind, serialNumber, locationId, label, doorNumber);
    QCoro::Task<Json> sending = call("POST", {QStringLiteral("api"), QStringLiteral("terminals")}, body);
    co_await std::move(sending);
}

QCoro::Task<> TerminalService::update(QString terminalId, QString label, QString locationId)
{
    // Both fields are sent on each update, so a caller changing only the label must pass the
    // current location too.
    Json body = Json::object();
    body["label"] = label.toStdString();
    body["locationId"] = locationId.toStdString();
    QCoro::Task<Json> sending = call("PATCH", {QStringLiteral("api"), QStringLiteral("terminals"), terminalId}, body);
    co_await std::move(sending);
}

QCoro::Task<> TerminalService::remove(QString terminalId)
{
    QCoro::Task<Json> sending =
        call("DELETE", {QStringLiteral("api"), QStringLiteral("terminals"), terminalId}, std::nullopt);
    co_await std::move(sending);
}

QCoro::Task<ControllerStatuses> TerminalService::controllerStatus()
{
    QCoro::Task<Json> asking =
        call("GET", {QStringLiteral("api"), QStringLiteral("terminals"), QStringLiteral("status")}, std::nullopt);
    const Json answer = co_await std::move(asking);
    // An answer without `controllers` gives an empty map, not an error.
    co_return controllerStatusesFrom(answer);
}

QCoro::Task<std::vector<DiscoveredDevice>> TerminalService::discovered()
{
    QCoro::Task<Json> asking =
        call("GET", {QStringLiteral("api"), QStringLiteral("terminals"), QStringLiteral("discovered")}, std::nullopt);
    const Json answer = co_await std::move(asking);
    co_return discoveredDevicesFrom(answer);
}

QCoro::Task<> TerminalService::openDoor(QString locationId, QString serialNumber, qint64 doorId)
{
    const Json body = openDoorBody(locationId, serialNumber, doorId);
    // The key is made once per call: repeats of this request share it, while a second openDoor
    // call gets a new one and counts as a separate command.
    const QByteArray key = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QCoro::Task<Json> sending =
        call("POST", {QStringLiteral("api"), QStringLiteral("door"), QStringLiteral("open")}, body, key);
    co_await std::move(sending);
}

} // namespace merovin
