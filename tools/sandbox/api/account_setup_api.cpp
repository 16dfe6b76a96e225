/*
 * Answers the requests that complete an account after sign-up and those with which the desktop
 * program looks for an update. A dispatcher matches the joined path and hands over to one handler,
 * or returns nothing so that its caller can try elsewhere. Handlers that change data first
 * establish who is calling, then write through one shared merge step that leaves a document's
 * other fields alone. The base URL must be set before photo or manifest requests arrive, because
 * both build absolute links from it.
 */
#include "tools/sandbox/api/account_setup_api.h"

#include "platform/http/multipart_form.h"

#include <QCryptographicHash>
#include <QUrl>

namespace merovin::sandbox {

namespace {

HttpResponse errorAnswer(int status, const char* error)
{
    return HttpResponse::json(status, {{"error", error}});
}

// Gives an empty string for a non-object, a missing key or a value that is not a string, so
// callers need one emptiness test to cover them all.
std::string text(const Json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object[key].is_string() ? object[key].get<std::string>()
                                                                                 : std::string();
}

// Country codes have to be in upper case here, because the lookup raises the query's country to
// upper case before comparing. Tax ids are compared exactly as written.
struct RegisteredCompany {
    const char* country;
    const char* taxId;
    const char* legalName;
    const char* name;
    const char* line1;
    const char* postalCode;
    const char* city;
};

// The register's entries (made-up companies with well-formed ids).
constexpr RegisteredCompany kRegister[] = {
    {"HR", "69435151530", "Kavana Ilica d.o.o.", "Kavana Ilica", "Ilica 1", "10000", "Zagreb"},
    {"DE", "DE123456789", "Sportstudio Nord GmbH", "Sportstudio Nord", "Hafenstraße 4", "20457", "Hamburg"},
};

} // namespace

// The base URL starts out empty; until setBaseUrl is called, links would begin with a bare
// "/desktop" or "/v0".
AccountSetupApi::AccountSetupApi(const TokenIssuer& tokens, DocumentStore& documents, ObjectStore& objects,
                                 const SandboxClock& clock, QString bucket)
    : tokens_(tokens), documents_(documents), objects_(objects), clock_(clock), bucket_(std::move(bucket))
{
}

QByteArray AccountSetupApi::installerBytes()
{
    QByteArray bytes("MZ merovin sandbox installer\n");
    // Each line holds the size reached so far in hex: the heading is 29 bytes long, so "1d"
    // follows, then "20" at 32 bytes. The loop ends at 65,536 bytes or a few more. Nothing here
    // varies between calls, which keeps the manifest's hash and size true for the download.
    while (bytes.size() < 64 * 1024) {
        bytes.append(QByteArray::number(bytes.size(), 16)).append('\n');
    }
    return bytes;
}

// The four api paths answer a wrong method with 405. The desktop paths test the method as part of
// the match, so another method there yields no answer at all, as for an unknown path.
std::optional<HttpResponse> AccountSetupApi::handle(const HttpRequest& request, const QStringList& segments)
{
    const QString path = segments.join(QLatin1Char('/'));
    const bool post = request.method == "POST";
    if (path == QLatin1String("api/companies/ensure-default")) {
        return post ? ensureDefaultCompany(request) : errorAnswer(405, "method_not_allowed");
    }
    if (path == QLatin1String("api/google/issuer")) {
        return post ? googleIssuer(request) : errorAnswer(405, "method_not_allowed");
    }
    if (path == QLatin1String("api/companies/lookup")) {
        return request.method == "GET" ? companyLookup(request) : errorAnswer(405, "method_not_allowed");
    }
    if (path == QLatin1String("api/auth/profile/photo")) {
        return post ? profilePhoto(request) : errorAnswer(405, "method_not_allowed");
    }
    if (path == QLatin1String("desktop/version") && request.method == "GET") {
        return manifest();
    }
    if (path == QLatin1String("desktop/installer/MerovinSetup.exe") && request.method == "GET") {
        return HttpResponse::text(200, installerBytes(), "application/octet-stream");
    }
    return std::nullopt;
}

QString AccountSetupApi::callerUid(const HttpRequest& request) const
{
    const IdTokenCheck check = tokens_.verifyIdToken(bearerToken(request));
    return check.outcome == IdTokenCheck::Outcome::valid ? check.uid : QString();
}

// Overlays the given fields on the stored document, or on a new one whose create and update times
// are both now. The merge is one level deep: a map passed as a value replaces the old map whole.
void AccountSetupApi::mergeFields(const std::string& path, const firestore::Map& fields)
{
    const firestore::Timestamp now = firestore::Timestamp::fromMillis(clock_.nowMs());
    StoredDocument document = documents_.get(path).value_or(StoredDocument{path, {}, now, now});
    for (const auto& [key, value] : fields) {
        document.fields.set(key, value);
    }
    document.updateTime = now;
    documents_.put(document);
}

HttpResponse AccountSetupApi::ensureDefaultCompany(const HttpRequest& request)
{
    const QString uid = callerUid(request);
    if (uid.isEmpty()) {
        return errorAnswer(401, "unauthenticated");
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object() || text(*body, "name").empty() || text(*body, "country").empty()) {
        return errorAnswer(400, "name and country are required");
    }
    // The id is derived from the uid, so each user has one default company: "u1" gives
    // "companies/u1-default". A repeated call finds it and answers 200 with created false, leaving
    // the stored name and country as they were even if the body differs. The body is checked
    // first, so repeats need both fields too.
    const std::string path = "companies/" + uid.toStdString() + "-default";
    if (documents_.get(path)) {
        return HttpResponse::json(200, {{"companyId", uid.toStdString() + "-default"}, {"created", false}});
    }
    firestore::Map fields{{"userId", uid.toStdString()},
                          {"name", text(*body, "name")},
                          {"country", text(*body, "country")},
                          {"isDefault", true},
                          {"created", static_cast<int64_t>(clock_.nowMs())}};
    // The tax id is optional, and the field is left out rather than stored empty.
    if (!text(*body, "taxId").empty()) {
        fields.set("taxId", firestore::Value(text(*body, "taxId")));
    }
    mergeFields(path, fields);
    return HttpResponse::json(201, {{"companyId", uid.toStdString() + "-default"}, {"created", true}});
}

// The caller names the uid in the body and proves it with the API key stored in that user's
// document. An unknown user, a missing key and a wrong key all get the same 401.
HttpResponse AccountSetupApi::googleIssuer(const HttpRequest& request)
{
    const auto body = request.jsonBody();
    const Json user = body && body->is_object() && body->contains("user") ? (*body)["user"] : Json::object();
    const std::string uid = text(user, "uid");
    const QByteArray key = request.header("X-API-Key");
    // An empty uid skips the read, since the path would otherwise name no document.
    const auto document = uid.empty() ? std::nullopt : documents_.get("users/" + uid);
    const firestore::Value* stored = document ? document->fields.find("apiKey") : nullptr;
    if (key.isEmpty() || !stored || !stored->isString() || stored->asString() != key.toStdString()) {
        return errorAnswer(401, "invalid api key");
    }
    // Built from the uid's hash, so a repeated call returns and stores the same id: "issuer-" and
    // the first 12 hex digits, 19 characters in all.
    const std::string issuer =
        "issuer-" + QCryptographicHash::hash(QByteArray::fromStdString(uid), QCryptographicHash::Sha256)
                        .toHex()
                        .left(12)
                        .toStdString();
    mergeFields("users/" + uid, firestore::Map{{"googleIssuerId", issuer}});
    return HttpResponse::json(200, {{"issuerId", issuer}});
}

HttpResponse AccountSetupApi::companyLookup(const HttpRequest& request)
{
    if (callerUid(request).isEmpty()) {
        return errorAnswer(401, "unauthenticated");
    }
    // "de" with DE123456789 finds the Hamburg entry, but the tax id "de123456789" does not, as its
    // case is left alone. No match is a normal 200 answer with found false.
    const QString country = queryText(request, QStringLiteral("country")).toUpper();
    const QString taxId = queryText(request, QStringLiteral("taxId"));
    for (const RegisteredCompany& company : kRegister) {
        if (country == QLatin1String(company.country) && taxId == QLatin1String(company.taxId)) {
            return HttpResponse::json(
                200, {{"taxId", taxId.toStdString()},
                      {"found", true},
                      {"company",
                       {{"legalName", company.legalName},
                        {"name", company.name},
                        {"address",
                         {{"line1", company.line1}, {"postalCode", company.postalCode}, {"city", company.city}}}}}});
        }
    }
    return HttpResponse::json(200, {{"taxId", taxId.toStdString()}, {"found", false}});
}

HttpResponse AccountSetupApi::profilePhoto(const HttpRequest& request)
{
    const QString uid = callerUid(request);
    if (uid.isEmpty()) {
        return errorAnswer(401, "You need to be signed in.");
    }
    // Turns away oversized bodies before parsing. The extra 64 KB leaves room for the multipart
    // boundaries and headers around an image of the full size, so the limit here is 5,308,416
    // bytes; the image's own 5,242,880 are checked further down.
    if (request.body.size() > kMaxPhotoBytes + 64 * 1024) {
        return errorAnswer(413, "The image is larger than 5 MB.");
    }
    const auto parts = parseMultipartFormData(request.header("Content-Type"), request.body);
    // Points into parts, which therefore has to stay alive until the upload is stored. If several
    // parts match, the last one is used; a "file" part without a file name is ignored.
    const MultipartPart* file = nullptr;
    if (parts) {
        for (const MultipartPart& part : *parts) {
            if (part.name == "file" && !part.fileName.isEmpty()) {
                file = &part;
            }
        }
    }
    if (!file) {
        return errorAnswer(400, "No image was sent.");
    }
    if (!file->contentType.startsWith("image/") || file->data.isEmpty()) {
        return errorAnswer(400, "Only images can be uploaded.");
    }
    if (file->data.size() > kMaxPhotoBytes) {
        return errorAnswer(413, "The image is larger than 5 MB.");
    }
    // One fixed name per user, so a new photo is stored under the same name as the previous one.
    const QString name = QStringLiteral("profile_photos/") + uid + QStringLiteral("/photo");
    const StoredObject object = objects_.put(bucket_, name, uid, QString::fromLatin1(file->contentType), file->data,
                                             clock_.nowMs() * 1'000'000);
    // The object is stored first because the link needs its download token. Percent-encoding turns
    // the slashes in the name into %2F, so "profile_photos/u1/photo" stays a single path segment
    // after "/o/".
    const QString url = baseUrl_ + QStringLiteral("/v0/b/") + bucket_ + QStringLiteral("/o/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(name)) + QStringLiteral("?alt=media&token=") +
                        object.downloadToken;
    mergeFields("users/" + uid.toStdString(), firestore::Map{{"photoURL", url.toStdString()}});
    return HttpResponse::json(200, {{"photoURL", url.toStdString()}});
}

HttpResponse AccountSetupApi::manifest() const
{
    // Hash and size are computed from the same bytes the installer path serves, so a change to
    // installerBytes carries over to the manifest by itself.
    const QByteArray installer = installerBytes();
    return HttpResponse::json(
        200, {{"version", kManifestVersion},
              {"url", (baseUrl_ + QStringLiteral("/desktop/installer/MerovinSetup.exe")).toStdString()},
              {"sha256", QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex().toStdString()},
              {"releasedAt", "2025-01-15T09:00:00Z"},
              {"notes", "Faster card reads.\nClearer sign-up form."},
              {"size", installer.size()}});
}

} // namespace merovin::sandbox
