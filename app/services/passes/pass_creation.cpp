/*
 * Builds, sends and reads the desktop's pass creation and resend requests. createPass has
 * desktopPassBody fill the request's maps and turn them into the body, posts it, checks the status
 * and then reads the pass id and the phone delivery from the answer. An owner's request goes to
 * the pass API address with headers set here, another person's through the client's own send or
 * post. Creation keeps failures without an answer apart from refusals, because the pass may exist
 * after the former.
 */
#include "app/services/passes/pass_creation.h"

#include "app/config/auth_endpoints.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/failed_texts.h"
#include "app/l10n/texts/member_texts.h"
#include "app/l10n/texts/pass_texts.h"
#include "app/log/log_categories.h"
#include "app/services/scan/card_scanning.h"
#include "app/utils/date_formatter.h"
#include "app/utils/friendly_error.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "platform/async/with_timeout.h"
#include "platform/errors/error.h"
#include "platform/json/json.h"

#include <QRegularExpression>

namespace merovin {

namespace {

void setText(firestore::Map& map, const char* key, const QString& text)
{
    map.set(key, text.toStdString());
}

// Four of the keys are written on each call, with or without a plan; membershipType needs one. A
// timeWithQuantity plan of 10 with 2 initial arrivals gives "2" and "10", and the formatted
// expiry. An employee plan gives "-" for both counts and for validUntil, and "true" for
// isEmployeePass. Without a plan the counts are "-", but the expiry is still written.
void writeMembershipKeys(DesktopPassRequest& request)
{
    firestore::Map& custom = request.customFields;
    const QString validUntil = DateFormatter::formatDateTimeWithLocalTimezone(request.expirationDate);
    QString arrivals = QStringLiteral("-");
    QString maxArrivals = QStringLiteral("-");
    bool employee = false;
    if (request.plan) {
        setText(custom, "membershipType", request.plan->name);
        if (request.plan->type == MembershipType::timeWithQuantity) {
            arrivals = QString::number(request.initialArrivals);
            // A plan without a quantity has no arrival limit.
            maxArrivals = request.plan->quantity ? QString::number(*request.plan->quantity) : QStringLiteral("-");
        }
        employee = request.plan->type == MembershipType::employee;
    }
    setText(custom, "membershipArrivals", arrivals);
    setText(custom, "membershipMaxArrivals", maxArrivals);
    setText(custom, "isEmployeePass", employee ? QStringLiteral("true") : QStringLiteral("false"));
    setText(custom, "validUntil", employee ? QStringLiteral("-") : validUntil);
}

// Shared by the throw in createPass and the test in isPassCreationResultUnknown, which have to
// agree on it.
constexpr const char* kResultUnknown = "create-result-unknown";

// `value` is the second half of the error code, after "passes"; `cause` keeps the exception that
// led here.
Error failure(const char* value, const QString& text, std::exception_ptr cause = nullptr)
{
    return Error({"passes", value}, UserText{text.toStdString()}, std::move(cause));
}

} // namespace

bool isValidPassEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+"));
    return pattern.match(text).hasMatch();
}

// Only the blank test trims: "  123456" has 8 characters and passes, "1234567" has 7 and fails.
bool isValidPassPhone(const QString& text)
{
    return !text.trimmed().isEmpty() && text.size() >= 8;
}

Json desktopPassBody(DesktopPassRequest& request)
{
    // Has to run before the maps are copied into the entry below, or the body would lack the
    // membership keys. The caller's request keeps these changes.
    writeMembershipKeys(request);
    const std::optional<QString> email = recordText(request.member, "email");
    // The pass fields take an e-mail that is merely not empty; the address to send to, further
    // down, must also pass isValidPassEmail.
    if (email && !email->isEmpty()) {
        setText(request.templateFields, "email", *email);
        setText(request.customFields, "email", *email);
    }
    Json entry = Json::object();
    entry["templateId"] = request.templateId.toStdString();
    entry["templateFields"] = plainJsonOf(request.templateFields);
    entry["customFields"] = plainJsonOf(request.customFields);
    entry["memberId"] = recordText(request.member, "id").value_or(QString()).toStdString();
    entry["passType"] = request.passType.toStdString();
    if (request.plan && !request.plan->id.isEmpty()) {
        entry["membershipPlanId"] = request.plan->id.toStdString();
    }
    // An NFC value on a digital request is left out of the body.
    const bool physical = request.passType == QLatin1String("physical");
    if (physical && request.nfcValue) {
        entry["redemptionValue"] = request.nfcValue->toStdString();
    }
    Json body = Json::object();
    body["passes"] = Json::array({entry});
    body["locale"] = request.locale.toStdString();
    const bool emailValid = email && isValidPassEmail(*email);
    if (emailValid) {
        body["email"] = email->toStdString();
    }
    const std::optional<QString> phone = recordText(request.member, "phone");
    const bool phoneValid = phone && isValidPassPhone(*phone);
    if (phoneValid) {
        body["phone"] = phone->toStdString();
    }
    // A physical pass carries neither key. With sendFlag set, a valid e-mail and no usable phone,
    // sendToEmail is true and sendToPhone false.
    if (request.passType == QLatin1String("digital")) {
        body["sendToEmail"] = request.sendFlag && emailValid;
        body["sendToPhone"] = request.sendFlag && phoneValid;
    }
    return body;
}

bool isPassCreationResultUnknown(const std::exception& error)
{
    const ErrorCode* code = failureCodeOf(error);
    // Compares both halves of the code, so the same value under another domain does not count.
    return code != nullptr && *code == ErrorCode{"passes", kResultUnknown};
}

std::optional<QString> createdPassIdOf(const QByteArray& body)
{
    const std::optional<Json> json = parseJson(body);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    // Null is treated as absent, but another non-text value ends the search:
    // {"id":null,"passId":"p7"} gives "p7", while {"id":7,"passId":"p7"} gives none.
    for (const char* key : {"id", "passId"}) {
        const auto it = json->find(key);
        if (it != json->end()) {
            if (it->is_string()) {
                return QString::fromStdString(it->get<std::string>());
            }
            if (!it->is_null()) {
                return std::nullopt;
            }
        }
    }
    // Reached only when both keys are absent or null. An empty list gives none, and entries after
    // the first are not looked at.
    const auto passes = json->find("passes");
    if (passes != json->end() && passes->is_array() && !passes->empty()) {
        const std::optional<std::string> id = jsonString(passes->front(), "id");
        return id ? std::optional<QString>(QString::fromStdString(*id)) : std::nullopt;
    }
    return std::nullopt;
}

QCoro::Task<CreatedPass> PassService::createPass(DesktopPassRequest request, std::optional<AuthedHttp> client)
{
    const ScreenTexts texts(nullptr);
    const bool owner = client && client->isOwner();
    // Tested outside the try below, so this error reaches the caller with its own code and text.
    // An owner needs a non-empty API key; another person's client is not asked for one.
    if (!client || (owner && client->apiKey()->isEmpty())) {
        throw failure("api-key-missing", texts::apiKeyMissing(*texts));
    }
    HttpResponse response;
    try {
        // Thrown inside the try, so the caller sees it wrapped as "create-failed" with this text
        // as the reason.
        if (recordText(request.member, "id").value_or(QString()).isEmpty()) {
            throw failure("member-id-required", texts::memberIdRequired(*texts));
        }
        const Json body = desktopPassBody(request);
#ifndef NDEBUG
        // The body can hold the member's e-mail and phone; builds that define NDEBUG leave this
        // line out.
        qCDebug(lcPasses).noquote() << "PassService: creating pass" << QString::fromUtf8(toBytes(body));
#endif
        if (owner) {
            const QUrl url(AuthEndpoints::current().passApiUrl + QStringLiteral("/pass"));
            HttpHeaders headers = co_await client->authHeaders();
            headers.set("Content-Type", "application/json");
            // Both branches send the key under the same header name, and no header at all when it
            // is empty. A change to one branch belongs in the other too.
            if (!request.idempotencyKey.isEmpty()) {
                headers.set("Idempotency-Key", request.idempotencyKey.toUtf8());
            }
            response = co_await client->transport().postJson(url, body, headers);
        } else {
            AuthedHttp::Call call;
            call.method = "POST";
            call.path = QStringLiteral("/pass");
            call.setBody(body);
            if (!request.idempotencyKey.isEmpty()) {
                call.headers.set("Idempotency-Key", request.idempotencyKey.toUtf8());
            }
            response = co_await client->send(std::move(call));
        }
        // A refusal is thrown into the catch below, which wraps it: the caller gets
        // "create-failed", with "create-refused" as its cause.
        if (response.status != 200 && response.status != 201) {
            throw failure("create-refused",
                          texts::requestFailedWithDetail(*texts, response.status, QString::fromUtf8(response.body)));
        }
    } catch (const std::exception& error) {
        // Has to precede the wrapping, or a cancelled creation would be reported to the user as a
        // failed one.
        if (isCancellation(std::current_exception())) {
            throw;
        }
        const QString reason = friendlyErrorMessage(std::current_exception());
        qCDebug(lcPasses).noquote() << "PassService: pass creation failed:" << reason;
        // The request may have reached the service: the pass may exist.
        if (dynamic_cast<const TimeoutError*>(&error) != nullptr || failureKind(error) == FailureKind::unreachable) {
            throw failure(kResultUnknown, texts::passCreateResultUnknown(*texts), std::current_exception());
        }
        throw failure("create-failed", texts::failedToCreatePassWithError(*texts, reason), std::current_exception());
    }
#ifndef NDEBUG
    qCDebug(lcPasses).noquote() << "PassService: answer" << response.status << QString::fromUtf8(response.body);
#endif
    // Outside the try: the service has already accepted the request, so a body that cannot be
    // parsed gives a result without id and delivery, not an error.
    CreatedPass created{createdPassIdOf(response.body), std::nullopt};
    if (const std::optional<Json> answer = parseJson(response.body)) {
        created.delivery = PhoneDelivery::fromPassResponse(*answer);
    }
    co_return created;
}

Json passResendBody(const QString& phone, const std::optional<QString>& locale)
{
    Json body = Json::object();
    body["phone"] = phone.toStdString();
    body["locale"] = locale.value_or(QStringLiteral("en")).toStdString();
    // Fixed values: a resend goes out by text message only.
    body["sendToPhone"] = true;
    body["sendToEmail"] = false;
    return body;
}

std::optional<QString> passResendPhone(const MemberRecord& member, const firestore::Map& pass)
{
    const firestore::Value* own = member.find("phone");
    // A value other than null ends the search even if it is empty. resendPass then reports that
    // there is no phone, although customFields may hold one.
    if (own && !own->isNull()) {
        return valueText(own);
    }
    const firestore::Value* custom = pass.find("customFields");
    return custom && custom->isMap() ? recordText(custom->asMap(), "phone") : std::nullopt;
}

// Client, pass id and phone are checked in this order before anything is sent, and each has its
// own error. There is no catch here, so errors from the transport reach the caller unwrapped,
// unlike in createPass.
QCoro::Task<std::optional<PhoneDelivery>> PassService::resendPass(MemberRecord member, firestore::Map pass,
                                                                  std::optional<AuthedHttp> client,
                                                                  std::optional<QString> locale)
{
    const ScreenTexts texts(nullptr);
    const bool owner = client && client->isOwner();
    if (!client || (owner && client->apiKey()->isEmpty())) {
        throw failure("api-key-missing", texts::apiKeyMissing(*texts));
    }
    const QString passId = recordText(pass, "id").value_or(QString());
    if (passId.isEmpty()) {
        throw failure("resend-missing-id", texts::passResendMissingId(*texts));
    }
    const std::optional<QString> phone = passResendPhone(member, pass);
    if (!phone || !isValidPassPhone(*phone)) {
        throw failure("resend-no-phone", texts::passResendNoPhone(*texts));
    }
    const Json body = passResendBody(*phone, locale);
    const QString path = AuthedHttp::pathOf({QStringLiteral("pass"), passId, QStringLiteral("resend")});
    HttpResponse response;
    if (owner) {
        const QUrl url(AuthEndpoints::current().passApiUrl + path);
        HttpHeaders headers = co_await client->authHeaders();
        headers.set("Content-Type", "application/json");
        response = co_await client->transport().postJson(url, body, headers);
    } else {
        response = co_await client->post(path, body);
    }
    if (response.status != 200 && response.status != 201) {
        throw failure("resend-refused",
                      texts::passResendFailed(*texts, QString::number(response.status) + QStringLiteral(" - ") +
                                                          QString::fromUtf8(response.body)));
    }
    // Stays none when the answer is not JSON; the resend counts as done all the same.
    std::optional<PhoneDelivery> delivery;
    if (const std::optional<Json> answer = parseJson(response.body)) {
        delivery = PhoneDelivery::fromPassResponse(*answer);
    }
    qCDebug(lcPasses).noquote() << "PassService: pass" << passId << "resent,"
                                << (delivery ? QStringLiteral("delivery report")
                                             : QStringLiteral("no delivery report"));
    co_return delivery;
}

} // namespace merovin
