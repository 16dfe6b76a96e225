/*
 * Serves company creation, connecting and disconnecting a payment account, the upload of a
 * fiscalization certificate, and a local consent page for the connection. connect keeps a pending
 * entry under a random state and returns a link with it; a decision on the page uses up that entry
 * and records the outcome on the company. The JSON endpoints resolve the account from the request,
 * while the page knows it only through the state. Changes to an existing company go through
 * writeFields, which edits a loaded document by dotted paths and stores it whole.
 */
#include "tools/sandbox/api/companies_api.h"

#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/body_values.h"
#include "tools/sandbox/api/pkcs12_reader.h"
#include "tools/sandbox/core/secret_file.h"

#include <QUrl>
#include <QUrlQuery>

namespace merovin::sandbox {

namespace {

using firestore::Map;
using firestore::Value;

// Keeps an id to a single path segment. With "a/b" the lookup would address "companies/a/b", a
// different place from a company document.
bool isDocumentId(const std::string& id)
{
    return !id.empty() && id.find('/') == std::string::npos && id != "." && id != "..";
}

QByteArray htmlEscaped(const std::string& value)
{
    return QString::fromStdString(value).toHtmlEscaped().toUtf8();
}

Json certificateJson(const CertificateSummary& summary)
{
    return Json{{"subject", summary.subject}, {"issuer", summary.issuer}, {"pem", summary.pem}};
}

} // namespace

// The segment count is tested before any segment is read, which keeps the indexes in range. The
// POST routes answer 405 to other methods, while the consent page with a method other than GET
// falls through to nullopt, as an unknown path does.
std::optional<HttpResponse> CompaniesApi::handle(const HttpRequest& request, const QStringList& segments)
{
    if (segments.size() == 2 && segments[0] == QLatin1String("api") && segments[1] == QLatin1String("companies")) {
        return request.method == "POST" ? create(request) : apiError(405, "Method not allowed");
    }
    if (segments.size() == 3 && segments[0] == QLatin1String("api") && segments[1] == QLatin1String("stripe")) {
        if (segments[2] == QLatin1String("connect")) {
            return request.method == "POST" ? connect(request) : apiError(405, "Method not allowed");
        }
        if (segments[2] == QLatin1String("disconnect")) {
            return request.method == "POST" ? disconnect(request) : apiError(405, "Method not allowed");
        }
    }
    if (segments.size() == 4 && segments[0] == QLatin1String("api") && segments[1] == QLatin1String("company") &&
        segments[3] == QLatin1String("fiscalization")) {
        return request.method == "POST" ? fiscalization(request, segments[2].toStdString())
                                        : apiError(405, "Method not allowed");
    }
    if (segments.size() == 2 && segments[0] == QLatin1String("stripe-standin") &&
        segments[1] == QLatin1String("authorize") && request.method == "GET") {
        return authorizePage(request);
    }
    return std::nullopt;
}

std::optional<std::string> CompaniesApi::ownedAccount(const HttpRequest& request, HttpResponse& refusal)
{
    return signedInOwnerOf(request, documents_, callers_, refusal);
}

// Gives nullopt alike for a malformed id, a missing company and a company of another account, so
// the handlers answer 404 in each case without telling which it was.
std::optional<StoredDocument> CompaniesApi::companyOf(const std::string& account, const std::string& companyId)
{
    if (!isDocumentId(companyId)) {
        return std::nullopt;
    }
    std::optional<StoredDocument> company = documents_.get("companies/" + companyId);
    if (!company || fieldText(company->fields, "userId") != account) {
        return std::nullopt;
    }
    return company;
}

// Works on its own copy of the document, so the caller's stays as it was. Values are set first and
// paths removed after, so a path named in both ends up removed. The whole document is stored,
// which means the caller should pass one it has just loaded: changes made to other fields since
// then would be overwritten.
void CompaniesApi::writeFields(StoredDocument document, const Map& dottedFields,
                               const std::vector<std::string>& removed)
{
    // Walks down from the top-level fields and returns the map that holds the leaf. A parent that
    // is missing or not a map is replaced by an empty map, then looked up again to get a pointer
    // to the stored value. With no parents it returns the top-level map. Removals walk the same
    // way, so they too can create empty parents.
    const auto mapAt = [&document](const std::vector<std::string>& parents) {
        Map* map = &document.fields;
        for (const std::string& parent : parents) {
            Value* child = map->find(parent);
            if (!child || !child->isMap()) {
                map->set(parent, Value(Map{}));
                child = map->find(parent);
            }
            map = &child->asMap();
        }
        return map;
    };
    // Cuts a path at its dots. In "stripeConnect.error.test" the dots are at 13 and 19, so the
    // parts are "stripeConnect", "error" and, from 20 to the end, "test". A path without a dot
    // gives one part, so the result is never empty and back() can be called on it. A key that
    // itself contains a dot cannot be addressed.
    const auto split = [](const std::string& path) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
            parts.push_back(path.substr(start, dot - start));
            start = dot + 1;
        }
        parts.push_back(path.substr(start));
        return parts;
    };
    for (const auto& [path, value] : dottedFields) {
        std::vector<std::string> parts = split(path);
        // Copied, not referenced, because pop_back destroys the last element and leaves only the
        // parents for mapAt.
        const std::string leaf = parts.back();
        parts.pop_back();
        mapAt(parts)->set(leaf, value);
    }
    for (const std::string& path : removed) {
        std::vector<std::string> parts = split(path);
        const std::string leaf = parts.back();
        parts.pop_back();
        mapAt(parts)->erase(leaf);
    }
    document.updateTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    SqliteTransaction transaction(documents_.database());
    documents_.put(document);
    transaction.commit();
}

HttpResponse CompaniesApi::create(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<std::string> account = ownedAccount(request, refusal);
    if (!account) {
        return refusal;
    }
    const auto body = request.jsonBody();
    const std::string name = body && body->is_object() ? jsonString(*body, "name", "") : std::string();
    // Trimming serves the test only; the name is stored as sent, with any spaces around it.
    if (QString::fromStdString(name).trimmed().isEmpty()) {
        return apiError(400, "A company name is required");
    }
    const std::string id = "company-" + randomAlphanumeric(16).toLower().toStdString();
    StoredDocument document;
    document.path = "companies/" + id;
    document.fields = Map{{"userId", *account}, {"name", name}, {"created", static_cast<int64_t>(clock_.nowMs())}};
    document.createTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    document.updateTime = document.createTime;
    SqliteTransaction transaction(documents_.database());
    documents_.put(document);
    transaction.commit();
    return HttpResponse::json(201, {{"success", true}, {"company", {{"id", id}, {"name", name}}}});
}

HttpResponse CompaniesApi::connect(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<std::string> account = ownedAccount(request, refusal);
    if (!account) {
        return refusal;
    }
    const auto body = request.jsonBody();
    const std::string mode = body && body->is_object() ? jsonString(*body, "mode", "") : std::string();
    const std::string companyId = body && body->is_object() ? jsonString(*body, "companyId", "") : std::string();
    if (mode != "test" && mode != "live") {
        return apiError(400, "A mode of test or live is required");
    }
    // Checked before a state is made, so no link is handed out for a company the account does not
    // own.
    if (!companyOf(*account, companyId)) {
        return apiError(404, "Company not found");
    }
    const std::string state = randomAlphanumeric(24).toStdString();
    // The page does not resolve a caller, so the entry carries the account, company and mode over
    // to it. The company itself is not changed until a decision arrives.
    pending_[state] = PendingConnect{*account, companyId, mode};
    const QString url = baseUrl_ + QStringLiteral("/stripe-standin/authorize?state=") + QString::fromStdString(state);
    return HttpResponse::json(200, {{"url", url.toStdString()}});
}

// Serves two visits with the same state. Without a decision it shows the question and keeps the
// entry, so the page can be reloaded; with one it uses up the entry and writes the outcome to the
// company.
HttpResponse CompaniesApi::authorizePage(const HttpRequest& request)
{
    const std::string state = queryText(request, QStringLiteral("state")).toStdString();
    const auto it = pending_.find(state);
    if (it == pending_.end()) {
        return HttpResponse::text(404, "<html><body><p>This authorisation link has expired.</p></body></html>",
                                  "text/html; charset=utf-8");
    }
    // A copy, because the erase below invalidates the iterator while the values are still needed.
    const PendingConnect pending = it->second;
    const QString decision = queryText(request, QStringLiteral("decision"));
    if (decision.isEmpty()) {
        // The state has matched a key of pending_, which connect fills with letters and digits, so
        // it goes into the link as it is. The company id came from a request body and is escaped
        // where the page shows it.
        const QByteArray link = "/stripe-standin/authorize?state=" + QByteArray::fromStdString(state);
        return HttpResponse::text(200,
                                  "<html><body><h1>Payment account stand-in</h1><p>Authorise " +
                                      htmlEscaped(pending.mode) + " mode for company " +
                                      htmlEscaped(pending.companyId) + "?</p><p><a href=\"" + link +
                                      "&amp;decision=authorize\">Authorise</a> <a href=\"" + link +
                                      "&amp;decision=refuse\">Refuse</a></p></body></html>",
                                  "text/html; charset=utf-8");
    }
    // Comes before the erase, so a mistyped decision leaves the link usable.
    if (decision != QLatin1String("authorize") && decision != QLatin1String("refuse")) {
        return HttpResponse::text(400, "Unknown decision");
    }
    // Erased before anything is written, so a decision counts once: opening the same link again
    // answers 404.
    pending_.erase(it);
    // Looked up again because the company may have gone or changed account since connect checked
    // it.
    std::optional<StoredDocument> company = companyOf(pending.account, pending.companyId);
    if (!company) {
        return HttpResponse::text(404, "The company no longer exists");
    }
    const std::string entry = "stripeConnect." + pending.mode;
    if (decision == QLatin1String("authorize")) {
        const std::string accountId = "acct_" + pending.mode + "_" + randomAlphanumeric(12).toLower().toStdString();
        // Replaces the mode's whole map, so a new account id takes the place of an earlier one,
        // and clears the refusal recorded for that mode. For "test" the paths are
        // "stripeConnect.test" and "stripeConnect.error.test"; the "live" entries stay as they
        // are.
        writeFields(
            *company,
            Map{{entry, Map{{"connectedAccountId", accountId}, {"chargesEnabled", true}, {"payoutsEnabled", true}}}},
            {"stripeConnect.error." + pending.mode});
        return HttpResponse::text(200, "<html><body><p>Authorised. You can close this tab.</p></body></html>",
                                  "text/html; charset=utf-8");
    }
    // The refusal is stored beside the modes, under "error", so an existing connection of the same
    // mode is kept.
    writeFields(*company, Map{{"stripeConnect.error." + pending.mode, "The account holder refused the authorisation."}},
                {});
    return HttpResponse::text(200, "<html><body><p>Refused. You can close this tab.</p></body></html>",
                              "text/html; charset=utf-8");
}

HttpResponse CompaniesApi::disconnect(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<std::string> account = ownedAccount(request, refusal);
    if (!account) {
        return refusal;
    }
    const auto body = request.jsonBody();
    const std::string mode = body && body->is_object() ? jsonString(*body, "mode", "") : std::string();
    const std::string companyId = body && body->is_object() ? jsonString(*body, "companyId", "") : std::string();
    if (mode != "test" && mode != "live") {
        return apiError(400, "A mode of test or live is required");
    }
    std::optional<StoredDocument> company = companyOf(*account, companyId);
    if (!company) {
        return apiError(404, "Company not found");
    }
    const Value* connect = company->fields.find("stripeConnect");
    // Looks for the mode's own entry, because stripeConnect can exist without it: after a mere
    // refusal it holds only "error", and after connecting "live" a request for "test" is still
    // refused.
    if (!connect || !connect->isMap() || !connect->asMap().find(mode)) {
        return apiError(400, "This mode is not connected");
    }
    writeFields(*company, {}, {"stripeConnect." + mode});
    return HttpResponse::json(200, {{"success", true}});
}

HttpResponse CompaniesApi::fiscalization(const HttpRequest& request, const std::string& companyId)
{
    HttpResponse refusal;
    const std::optional<std::string> account = ownedAccount(request, refusal);
    if (!account) {
        return refusal;
    }
    std::optional<StoredDocument> company = companyOf(*account, companyId);
    if (!company) {
        return apiError(404, "Company not found");
    }
    const auto body = request.jsonBody();
    const std::string encoded = body && body->is_object() ? jsonString(*body, "p12Base64", "") : std::string();
    // Kept optional instead of defaulting to "", so that an empty password is passed to the reader
    // while a missing one is refused below.
    const std::optional<std::string> password =
        body && body->is_object() ? jsonString(*body, "password") : std::nullopt;
    // Aborting on errors matters because Qt's default skips invalid characters, which would hand
    // damaged bytes to the reader and blame the password or the file.
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromStdString(encoded), QByteArray::AbortOnBase64DecodingErrors);
    // An empty text decodes without an error, so emptiness needs its own tests beside the decoding
    // result.
    if (encoded.empty() || !decoded || decoded.decoded.isEmpty() || !password) {
        return apiError(400, "p12Base64 and password are required");
    }
    const std::optional<Pkcs12Contents> contents = readPkcs12(decoded.decoded, *password);
    if (!contents) {
        return apiError(400, "The certificate could not be opened: wrong password or not a PKCS#12 file");
    }
    const CertificateSummary& certificate = contents->certificate;
    const int64_t now = clock_.nowMs();
    // Both ends are exclusive: with a validity from 1000 to 2000 ms, 1001 to 1999 count as valid.
    // A certificate outside its period is still accepted and stored, with isValid false. The flag
    // records the state at upload and is not recalculated here later.
    const bool valid = now > certificate.validFromMs && now < certificate.validUntilMs;
    Map summary{{"companyName", certificate.organization},
                {"validFrom", firestore::Timestamp::fromMillis(certificate.validFromMs)},
                {"validUntil", firestore::Timestamp::fromMillis(certificate.validUntilMs)},
                {"subject", certificate.subject},
                {"issuer", certificate.issuer},
                {"serialNumber", certificate.serialNumber},
                {"uploadedAt", firestore::Timestamp::fromMillis(now)},
                {"isValid", valid}};
    // The field is left out when the certificate has no such value, so readers find it absent
    // rather than empty.
    if (!certificate.oib.empty()) {
        summary.set("oib", Value(certificate.oib));
    }
    // Replaces the whole fiscalization map, so nothing of an earlier certificate stays behind,
    // such as an oib the new one lacks. The summary holds neither the password nor any PEM text.
    writeFields(*company, Map{{"fiscalization", summary}}, {});
    // The accompanying certificates go into the answer only; the stored summary describes the main
    // one.
    Json chain = Json::array();
    for (const CertificateSummary& link : contents->chain) {
        chain.push_back(certificateJson(link));
    }
    const auto isoDate = [](int64_t ms) { return firestore::Timestamp::fromMillis(ms).toRfc3339(); };
    // The answer keeps a private_key_pem field but leaves it null, so the key is not sent back.
    // The dates are RFC 3339 texts here, while the document stores them as timestamps.
    return HttpResponse::json(200, {{"success", true},
                                    {"result",
                                     {{"certificate_details",
                                       {{"subject", certificate.subject},
                                        {"issuer", certificate.issuer},
                                        {"serial_number", certificate.serialNumber},
                                        {"valid_from", isoDate(certificate.validFromMs)},
                                        {"valid_to", isoDate(certificate.validUntilMs)}}},
                                      {"private_key_pem", nullptr},
                                      {"main_certificate_pem", certificate.pem},
                                      {"additional_certificates", chain},
                                      {"saved_to_firestore", true}}}});
}

} // namespace merovin::sandbox
