/*
 * Sends pass changes to the pass API as PATCH requests and reduces the answer to yes or no. The
 * arrival, validity and renewal calls each build a JSON body, hand it to sendPassPatch and log
 * whatever is not status 200 before answering false; cancellation is the one failure they pass on.
 * sendPassPatch picks the route from the client it gets, and plainJsonOf and plainJsonOfValue turn
 * document values into the JSON that is sent. handleCardScan stands apart: it requires an account
 * id and leaves the work to PassValidator.
 */
#include "app/services/scan/card_scanning.h"

#include "app/config/auth_endpoints.h"
#include "app/log/log_categories.h"
#include "app/utils/date_formatter.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QDebug>
#include <stdexcept>

namespace merovin {

namespace {

using firestore::Map;
using firestore::Value;

// Reads a field as text whether it is stored as text or as an integer, so 5 and "5" both give "5".
// A missing or null field and a value of another type give an empty text, which callers cannot
// tell from a stored empty one.
QString textOf(const Map& map, const char* key)
{
    const Value* value = map.find(key);
    if (!value || value->isNull()) {
        return {};
    }
    if (value->isString()) {
        return QString::fromStdString(value->asString());
    }
    if (value->isInteger()) {
        return QString::number(value->asInteger());
    }
    return {};
}

} // namespace

// Works in mutual recursion with plainJsonOf, so maps inside arrays and arrays inside maps are
// converted at every depth.
Json plainJsonOfValue(const Value& value)
{
    switch (value.type()) {
    case Value::Type::boolean:
        return value.asBool();
    case Value::Type::integer:
        return value.asInteger();
    case Value::Type::double_:
        return value.asDouble();
    case Value::Type::string:
        return value.asString();
    case Value::Type::timestamp:
        // JSON has no timestamp type, so the moment travels as text.
        return value.asTimestamp().toRfc3339();
    case Value::Type::array: {
        Json list = Json::array();
        for (const Value& element : value.asArray()) {
            list.push_back(plainJsonOfValue(element));
        }
        return list;
    }
    case Value::Type::map:
        return plainJsonOf(value.asMap());
    default:
        // Null and the types without a case above become JSON null, so the key stays in the
        // enclosing object and an array keeps its length.
        return nullptr;
    }
}

Json plainJsonOf(const Map& map)
{
    // Starting from an explicit object makes an empty map come out as {} and not as null.
    Json object = Json::object();
    for (const auto& entry : map) {
        object[entry.key] = plainJsonOfValue(entry.value);
    }
    return object;
}

// Cuts after decoding, so the limit counts characters of the text and not bytes of the body. A
// text of 160 stays whole; one of 161 becomes its first 160 plus the ellipsis.
QString CardScanningService::bodyHead(const QByteArray& body)
{
    const QString text = QString::fromUtf8(body);
    return text.size() > 160 ? text.left(160) + QStringLiteral("…") : text;
}

QCoro::Task<PassValidationResult> CardScanningService::handleCardScan(PassValidatorContext context, QString payload,
                                                                      std::optional<QString> walletType)
{
    if (!context.effectiveUserId) {
        throw Error({"scan", "no-user-data"}, "User data not loaded");
    }
    // Copied out before the call below moves the context. The order in which arguments are
    // evaluated is not fixed, so reading the id inside that call could meet a context already
    // moved from.
    const QString accountId = *context.effectiveUserId;
    QCoro::Task<PassValidationResult> validating =
        PassValidator::validatePass(std::move(payload), accountId, std::move(context), std::move(walletType));
    PassValidationResult result = co_await std::move(validating);
    co_return result;
}

// A collaborator client sends through its own patch call. Otherwise an owner key is needed, taken
// from the client or from apiKey, which also lets a caller without a client send as owner.
QCoro::Task<HttpResponse> CardScanningService::sendPassPatch(Json body, std::optional<AuthedHttp> client,
                                                             std::optional<QString> apiKey)
{
    if (client && !client->isOwner()) {
        co_return co_await client->patch(QStringLiteral("/pass"), std::move(body));
    }
    // The client's own key wins; apiKey counts only when there is no client or the client carries
    // no key.
    const QString key = client && client->apiKey() ? *client->apiKey() : apiKey.value_or(QString());
    if (key.isEmpty()) {
        throw Error({"scan", "no-api-key"}, "API key not found");
    }
    // The pass API of the web host, with the owner's credential headers of the API client.
    const AuthedHttp owner = client && client->apiKey() ? *client : AuthedHttp::owner(key);
    const QUrl url(AuthEndpoints::current().webAppUrl + QStringLiteral("/api/pass"));
    // The owner is a local copy, so it stays alive in the coroutine while the headers and then the
    // response are awaited.
    HttpHeaders headers = co_await owner.authHeaders();
    headers.set("Content-Type", "application/json");
    headers.set("X-Merovin-Client", "merovin-app");
    co_return co_await owner.transport().patchJson(url, body, headers);
}

// Builds the body without sending it. With membershipArrivals "4" the body carries "5" next to the
// pass's other custom fields; a pass without the field starts at "0" and sends "1".
std::optional<Json> CardScanningService::arrivalIncrementBody(const Map& pass, const QString& passId)
{
    const Value* customValue = pass.find("customFields");
    const Map custom = customValue && customValue->isMap() ? customValue->asMap() : Map();
    const QString arrivals =
        custom.contains("membershipArrivals") ? textOf(custom, "membershipArrivals") : QStringLiteral("0");
    const QString maximum = textOf(custom, "membershipMaxArrivals");
    // A "-" in either field marks a membership without a visit count, so no body is made and the
    // caller has nothing to send.
    if (arrivals == QLatin1String("-") || maximum == QLatin1String("-")) {
        qCDebug(lcScan).noquote() << "CardScanningService: Skipping arrival increment for time-based membership";
        return std::nullopt;
    }
    bool numeric = false;
    // Text that is no whole number leaves numeric false and counts as 0, so the body then says
    // "1". The same goes for a field that is present but null, which textOf reads as empty.
    const qint64 count = arrivals.toLongLong(&numeric);
    // The count is raised in a copy of the whole map, so the other custom fields go out unchanged
    // beside it.
    Map raised = custom;
    raised.set("membershipArrivals", QString::number((numeric ? count : 0) + 1).toStdString());
    Json body = Json::object();
    body["id"] = passId.toStdString();
    body["customFields"] = plainJsonOf(raised);
    return body;
}

// True means that nothing is left to do: either the server answered 200 or the membership is not
// counted and no request went out.
QCoro::Task<bool> CardScanningService::incrementArrivalCount(Map pass, QString passId, std::optional<AuthedHttp> client)
{
    try {
        std::optional<Json> increment = arrivalIncrementBody(pass, passId);
        if (!increment) {
            co_return true;
        }
        Json body = *std::move(increment);
        // No separate key is passed here, so a client must be given, and an owner client must
        // carry its key. Otherwise sendPassPatch throws and the handler below turns that into
        // false.
        QCoro::Task<HttpResponse> patching = sendPassPatch(std::move(body), client);
        const HttpResponse response = co_await std::move(patching);
        if (response.status == 200) {
            co_return true;
        }
        qCWarning(lcError).noquote() << QStringLiteral("Arrival increment failed for %1: HTTP %2 %3")
                                            .arg(passId)
                                            .arg(response.status)
                                            .arg(bodyHead(response.body));
    } catch (...) {
        // A cancelled task must end as cancelled. Answering false here would report a failed
        // update and let the caller run on.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        qCWarning(lcError).noquote() << QStringLiteral("Arrival increment failed for %1: %2")
                                            .arg(passId, exceptionText(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<bool> CardScanningService::togglePassValidity(QString action, std::optional<QString> apiKey,
                                                          std::optional<AuthedHttp> client, QString passId)
{
    // The comparison is exact, and every other action text deactivates the pass.
    const bool activate = action == QLatin1String("activate");
    const QString verb = activate ? QStringLiteral("Activate") : QStringLiteral("Deactivate");
    try {
        Json body = Json::object();
        body["id"] = passId.toStdString();
        body["isValid"] = activate;
        QCoro::Task<HttpResponse> patching = sendPassPatch(std::move(body), client, apiKey);
        const HttpResponse response = co_await std::move(patching);
        qCDebug(lcScan).noquote() << QStringLiteral("Toggle pass status response: %1 - %2")
                                         .arg(response.status)
                                         .arg(QString::fromUtf8(response.body));
        if (response.status == 200) {
            co_return true;
        }
        qCWarning(lcError).noquote() << QStringLiteral("%1 failed for %2: HTTP %3 %4")
                                            .arg(verb, passId)
                                            .arg(response.status)
                                            .arg(bodyHead(response.body));
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        qCWarning(lcError).noquote()
            << QStringLiteral("%1 failed for %2: %3").arg(verb, passId, exceptionText(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<bool> CardScanningService::renewPassWithCustomFields(std::optional<AuthedHttp> client, Map customFields,
                                                                 std::optional<QString> membershipPlanId,
                                                                 QString passId, QDateTime validUntil)
{
    qCDebug(lcScan).noquote() << "CardScanningService.renewPassWithCustomFields called";
    try {
        // Thrown inside the try block, so a missing client ends like a failed request: logged and
        // answered false.
        if (!client) {
            throw Error({"scan", "no-api-key"}, "API key not found");
        }
        // Either mark is enough to exempt the pass. With "validUntil" set to "-" in the custom
        // fields, the body gets no top-level validUntil, while the "-" itself still travels inside
        // customFields.
        const bool exempt = textOf(customFields, "isEmployeePass") == QLatin1String("true") ||
                            textOf(customFields, "validUntil") == QLatin1String("-");
        Json body = Json::object();
        body["id"] = passId.toStdString();
        body["customFields"] = plainJsonOf(customFields);
        // Without a plan the key is left out altogether and not sent as null.
        if (membershipPlanId) {
            body["membershipPlanId"] = membershipPlanId->toStdString();
        }
        if (!exempt) {
            body["validUntil"] = DateFormatter::formatDateTimeWithLocalTimezone(validUntil).toStdString();
        }
        QCoro::Task<HttpResponse> patching = sendPassPatch(std::move(body), client);
        const HttpResponse response = co_await std::move(patching);
        if (response.status == 200) {
            qCDebug(lcScan).noquote() << "Pass renewed successfully";
            co_return true;
        }
        qCWarning(lcError).noquote() << QStringLiteral("Renew failed for %1: HTTP %2 %3")
                                            .arg(passId)
                                            .arg(response.status)
                                            .arg(bodyHead(response.body));
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        qCWarning(lcError).noquote()
            << QStringLiteral("Renew failed for %1: %2").arg(passId, exceptionText(std::current_exception()));
    }
    co_return false;
}

} // namespace merovin
