/*
 * Answers the sandbox's administrative requests by reading or changing objects it holds by
 * reference. handle checks the key before anything else, serves the one GET operation, and from
 * then on accepts only POST with a JSON object. Operations registered through addOperation are
 * looked up before the built-in ones. The stores, the token issuer, the clock and the failure
 * status must all outlive the service, and what it changes there is seen by whoever else uses
 * them.
 */
#include "tools/sandbox/admin/admin_service.h"

#include "tools/sandbox/core/digest.h"
#include "tools/sandbox/firestore/document_service_error.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace merovin::sandbox {

namespace {

HttpResponse adminError(int status, const char* message)
{
    return HttpResponse::json(status, {{"error", {{"code", status}, {"message", message}}}});
}

// Both digests are 32 bytes long, so equalInConstantTime gets inputs of equal length. An empty
// given key is refused first, even if the expected one is empty too.
bool sameKey(const QByteArray& given, const QByteArray& expected)
{
    // Compare digests so that the comparison takes the same time whatever the given length.
    return !given.isEmpty() && equalInConstantTime(QCryptographicHash::hash(given, QCryptographicHash::Sha256),
                                                   QCryptographicHash::hash(expected, QCryptographicHash::Sha256));
}

// A document id of 20 letters and digits, as the client libraries make them.
std::string newDocumentId()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    for (int i = 0; i < 20; ++i) {
        // sizeof counts the closing null of the literal; minus 1 leaves 62 characters, and
        // bounded(62) gives an index from 0 to 61.
        id += alphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof(alphabet) - 1))];
    }
    return id;
}

// The text member `key` when it is a non-empty text; none otherwise.
std::optional<std::string> optionalText(const Json& body, const char* key)
{
    // The body must be an object here, which handle has checked. A member of another type counts
    // as absent and is not an error.
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string() || found->get<std::string>().empty()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

} // namespace

AdminService::AdminService(AccountStore& accounts, DocumentStore& documents, const TokenIssuer& tokens,
                           SandboxClock& clock, QByteArray adminKey, std::atomic<int>& passApiFailure)
    : accounts_(accounts), documents_(documents), tokens_(tokens), clock_(clock), adminKey_(std::move(adminKey)),
      passApiFailure_(passApiFailure)
{
}

bool AdminService::authorized(const HttpRequest& request) const
{
    return sameKey(request.header("X-Sandbox-Admin-Key"), adminKey_);
}

HttpResponse AdminService::handle(const HttpRequest& request, const QString& operation)
{
    if (!authorized(request)) {
        return adminError(403, "ADMIN_KEY_REQUIRED");
    }
    if (operation == QLatin1String("outbox") && request.method == "GET") {
        Json messages = Json::array();
        for (const OutboxMessage& message : accounts_.outbox(queryText(request, QStringLiteral("email")))) {
            messages.push_back({{"id", message.id},
                                {"email", message.email.toStdString()},
                                {"kind", message.kind.toStdString()},
                                {"oobCode", message.oobCode.toStdString()},
                                {"link", message.link.toStdString()},
                                {"createdAtMs", message.createdAtMs}});
        }
        return HttpResponse::json(200, {{"messages", messages}});
    }
    if (request.method != "POST") {
        return adminError(404, "NOT_FOUND");
    }
    // When parseJson gives no value the body is read as {}, so an operation whose members all have
    // defaults still runs. Valid JSON of another kind, such as a list, gets a 400.
    const Json body = parseJson(request.body).value_or(Json::object());
    if (!body.is_object()) {
        return adminError(400, "INVALID_REQUEST");
    }
    // A registered name hides a built-in operation of the same name, since this lookup ends the
    // call.
    if (const auto found = operations_.find(operation); found != operations_.end()) {
        return found->second(body);
    }
    const QString uid = QString::fromStdString(jsonString(body, "uid", ""));
    if (operation == QLatin1String("customToken")) {
        if (uid.isEmpty() || uid.size() > 128) {
            return adminError(400, "INVALID_UID");
        }
        const Json* claims = jsonObject(body, "claims");
        return HttpResponse::json(
            200, {{"customToken", tokens_.mintCustomToken(uid, claims ? *claims : Json::object()).toStdString()}});
    }
    if (operation == QLatin1String("idpToken")) {
        IdpIdentity identity;
        identity.providerId = QString::fromStdString(jsonString(body, "providerId", "google.com"));
        identity.subject = QString::fromStdString(jsonString(body, "sub", ""));
        identity.email = QString::fromStdString(jsonString(body, "email", ""));
        identity.emailVerified = jsonBool(body, "emailVerified", true);
        identity.name = QString::fromStdString(jsonString(body, "name", ""));
        identity.picture = QString::fromStdString(jsonString(body, "picture", ""));
        const std::string nonce = jsonString(body, "nonce", "");
        if (!nonce.empty()) {
            identity.nonceHash = sha256Hex(QString::fromStdString(nonce));
        }
        // As the provider sees it: only the digest the client sent.
        const std::string nonceHash = jsonString(body, "nonceHash", "");
        // nonceHash overrides nonce when both are given: it is taken as it stands, while nonce is
        // hashed here.
        if (!nonceHash.empty()) {
            identity.nonceHash = QString::fromStdString(nonceHash);
        }
        // Checked before any token is made. The subject is the one member that the caller must
        // give; the others have defaults.
        if (identity.subject.isEmpty()) {
            return adminError(400, "MISSING_SUB");
        }
        return HttpResponse::json(200, {{"token", tokens_.mintIdpToken(identity).toStdString()}});
    }
    if (operation == QLatin1String("revokeRefreshTokens")) {
        accounts_.revokeRefreshTokens(uid);
        return HttpResponse::json(200, Json::object());
    }
    if (operation == QLatin1String("setDisabled")) {
        auto account = accounts_.byUid(uid);
        if (!account) {
            return adminError(404, "USER_NOT_FOUND");
        }
        // Leaving out the flag disables the account; an explicit false enables it again.
        account->disabled = jsonBool(body, "disabled", true);
        accounts_.save(*account);
        return HttpResponse::json(200, Json::object());
    }
    if (operation == QLatin1String("passApiFault") && request.method == "POST") {
        const std::string fault = jsonString(body, "fault", "");
        // Until setPassFaults has been given a function there is nothing to ask, so each fault is
        // answered as unknown.
        if (!armPassFault_ || !armPassFault_(fault)) {
            return adminError(400, "UNKNOWN_FAULT");
        }
        return HttpResponse::json(200, Json::object());
    }
    if (operation == QLatin1String("entryVisit")) {
        return writeEntryVisit(body);
    }
    if (operation == QLatin1String("clock")) {
        // Without advanceMs the clock moves by 0, so the call just reads the time.
        clock_.advance(jsonInt(body, "advanceMs", 0));
        return HttpResponse::json(200, {{"nowMs", clock_.nowMs()}});
    }
    if (operation == QLatin1String("passApiFailure")) {
        // 0 lets creations through again; anything else outside 400..599 is refused.
        const auto status = static_cast<int>(jsonInt(body, "status", 0));
        if (status != 0 && (status < 400 || status > 599)) {
            return adminError(400, "INVALID_STATUS");
        }
        passApiFailure_.store(status);
        return HttpResponse::json(200, {{"status", status}});
    }
    return adminError(404, "NOT_FOUND");
}

// {"accountId", "platform": "multisport" | "passsport", "admitted", optional "locationId", "locationName",
// "terminalId", "memberId", "memberName", "scanTimeMs" (default now)} -> {"id"}: the scan_events document
// the back end writes for a visit recorded by an entry platform.
HttpResponse AdminService::writeEntryVisit(const Json& body)
{
    const std::string accountId = jsonString(body, "accountId", "");
    const std::string platform = jsonString(body, "platform", "");
    if (accountId.empty() || accountId.size() > 128) {
        return adminError(400, "INVALID_ACCOUNT");
    }
    // The name becomes part of eventType, giving multisport_visit or passsport_visit, so no other
    // may get through. The typeOf function of the analytics ledger maps both to
    // AnalyticsEventType::other.
    if (platform != "multisport" && platform != "passsport") {
        return adminError(400, "INVALID_PLATFORM");
    }
    // Required without a default, so the caller has to say whether the visitor got in.
    const auto admitted = body.find("admitted");
    if (admitted == body.end() || !admitted->is_boolean()) {
        return adminError(400, "MISSING_ADMITTED");
    }
    const qint64 now = clock_.nowMs();
    const auto scanTime = body.find("scanTimeMs");
    // A missing scanTimeMs means now, but one that is present and not an integer, null included,
    // is refused.
    if (scanTime != body.end() && !scanTime->is_number_integer()) {
        return adminError(400, "INVALID_SCAN_TIME");
    }
    firestore::Map fields;
    fields.set("userId", accountId);
    fields.set("eventType", platform + "_visit");
    fields.set("isValid", admitted->get<bool>());
    fields.set("scanTime", static_cast<std::int64_t>(scanTime != body.end() ? scanTime->get<std::int64_t>() : now));
    fields.set("scanMode", std::string("platform"));
    for (const char* key : {"locationId", "locationName", "terminalId", "memberId", "memberName"}) {
        // An empty or non-text value leaves the field out of the document instead of failing the
        // request.
        if (const auto text = optionalText(body, key)) {
            fields.set(key, *text);
        }
    }
    // Both stamps carry the sandbox clock's time, even when scanTimeMs places the visit earlier or
    // later.
    const firestore::Timestamp stamp = firestore::Timestamp::fromMillis(now);
    const std::string id = newDocumentId();
    // The store may refuse the document; its exception is turned into a 400 here so that it does
    // not leave handle.
    try {
        documents_.put(StoredDocument{"scan_events/" + id, fields, stamp, stamp});
    } catch (const DocumentServiceError&) {
        return adminError(400, "INVALID_VISIT");
    }
    return HttpResponse::json(200, {{"id", id}});
}

} // namespace merovin::sandbox
