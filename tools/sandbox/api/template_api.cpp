/*
 * Keeps an account's templates and their image files for the app API. handle() settles the path,
 * the acting account and the permission before it calls a handler; handlers given an id then
 * compare the record's userId with that account and answer 404 if they differ. A template is one
 * document whose nested values are held as JSON text. A file is an object in the bucket plus a
 * template_files record with its url. Uploading a template_logo also stores an analysis in that
 * record, which logoForm() needs later to hand out the logo's other forms.
 */
#include "tools/sandbox/api/template_api.h"

#include "platform/http/multipart_form.h"
#include "tools/sandbox/api/api_caller.h"
#include "tools/sandbox/api/logo_analysis.h"

#include <QColor>
#include <QCryptographicHash>
#include <QUrl>

namespace merovin::sandbox {

namespace {

using firestore::Map;
using firestore::Value;

HttpResponse errorAnswer(int status, const char* message)
{
    return HttpResponse::json(status, {{"error", message}});
}

// An absent field and one that is not a string both read as empty text, so a record without a
// usable userId does not match an account's id in the ownership checks.
std::string fieldText(const Map& fields, const char* key)
{
    const Value* value = fields.find(key);
    return value && value->isString() ? value->asString() : std::string();
}

// A plain JSON scalar as a document value; objects and arrays travel as their JSON text.
Value scalarValue(const Json& json)
{
    if (json.is_string()) {
        return Value(json.get<std::string>());
    }
    if (json.is_boolean()) {
        return Value(json.get<bool>());
    }
    // Must come before is_number(), which is true for integers as well: 3 stays an integer, 3.5
    // goes on to the double branch.
    if (json.is_number_integer()) {
        return Value(json.get<int64_t>());
    }
    if (json.is_number()) {
        return Value(json.get<double>());
    }
    if (json.is_null()) {
        return Value(nullptr);
    }
    return Value(toText(json));
}

} // namespace

TemplateApi::TemplateApi(DocumentStore& documents, CallerResolver& callers, ObjectStore& objects,
                         const SandboxClock& clock, QString bucket)
    : documents_(documents), callers_(callers), objects_(objects), clock_(clock), bucket_(std::move(bucket))
{
}

std::optional<HttpResponse> TemplateApi::handle(const HttpRequest& request, const QStringList& segments)
{
    if (segments.size() < 2 || segments[0] != QLatin1String("api") ||
        (segments[1] != QLatin1String("templates") && segments[1] != QLatin1String("files"))) {
        return std::nullopt;
    }
    const bool templates = segments[1] == QLatin1String("templates");
    const QStringList rest = segments.mid(2);
    // A template path has at most an id after it; a file path may also end in id/logo. Anything
    // longer or different is left to other handlers, before the caller is looked at.
    const bool known = rest.isEmpty() || rest.size() == 1 || (!templates && rest.size() == 2 && rest[1] == "logo");
    if (!known) {
        return std::nullopt;
    }
    HttpResponse refusal;
    const std::optional<std::string> account = actingAccountOf(request, documents_, callers_, refusal);
    if (!account) {
        return refusal;
    }
    const QByteArray& method = request.method;
    if (templates && rest.isEmpty() && method == "POST") {
        if (!callerMayDo(request, *account, callers_, {"templates.create"})) {
            return missingPermission();
        }
        return createTemplate(request, *account);
    }
    if (templates && rest.size() == 1 && method == "PATCH") {
        if (!callerMayDo(request, *account, callers_, {"templates.edit"})) {
            return missingPermission();
        }
        return patchTemplate(request, *account, rest[0]);
    }
    if (!templates && rest.size() == 1 && method == "GET") {
        // Reading a file asks for no permission beyond acting in the account, whereas the POST
        // routes below do.
        return getFile(*account, rest[0]);
    }
    // Files are the templates' images: written by those who make or edit templates.
    if (!templates && method == "POST" &&
        !callerMayDo(request, *account, callers_, {"templates.create", "templates.edit"})) {
        return missingPermission();
    }
    if (!templates && rest.isEmpty() && method == "POST") {
        return uploadFile(request, *account);
    }
    if (!templates && rest.size() == 2 && method == "POST") {
        return logoForm(request, *account, rest[0]);
    }
    // Known paths with another method end here, such as GET on templates or DELETE on a file.
    return errorAnswer(405, "Method not allowed");
}

// Hashes the clock and a counter and keeps 20 hex digits. The counter tells apart ids made in the
// same millisecond: at 1000 the seeds are "1000:1", then "1000:2". It is static, so all instances
// share it.
QString TemplateApi::newId(const char* prefix)
{
    static int counter = 0;
    const QByteArray seed = QByteArray::number(clock_.nowMs()) + ':' + QByteArray::number(++counter);
    return QLatin1String(prefix) +
           QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(20));
}

HttpResponse TemplateApi::createTemplate(const HttpRequest& request, const std::string& account)
{
    const auto body = request.jsonBody();
    if (!body || !body->is_object() || !(*body)["name"].is_string()) {
        return errorAnswer(400, "A template needs a name.");
    }
    const QString id = newId("tpl_");
    const firestore::Timestamp now = firestore::Timestamp::fromMillis(clock_.nowMs());
    Map fields;
    for (const auto& [key, value] : body->items()) {
        // These keys belong to the server, so the client's values are dropped. The id lives in the
        // document path alone. A client's "updated" is copied here but overwritten below.
        if (key != "userId" && key != "status" && key != "created" && key != "id") {
            fields.set(key, scalarValue(value));
        }
    }
    fields.set("userId", Value(account));
    fields.set("status", Value("active"));
    fields.set("created", Value(static_cast<int64_t>(clock_.nowMs())));
    fields.set("updated", Value(static_cast<int64_t>(clock_.nowMs())));
    documents_.put({"templates/" + id.toStdString(), fields, now, now});
    return HttpResponse::json(201, {{"id", id.toStdString()}});
}

// Takes over only pass, locations and enrollForm; other keys in the body, name included, are
// ignored without an error. The rest of the document goes back as it was read.
HttpResponse TemplateApi::patchTemplate(const HttpRequest& request, const std::string& account, const QString& id)
{
    auto document = documents_.get("templates/" + id.toStdString());
    if (!document || fieldText(document->fields, "userId") != account) {
        return errorAnswer(404, "Template not found.");
    }
    const auto body = request.jsonBody();
    if (!body || !body->is_object()) {
        return errorAnswer(400, "The body must be a JSON object.");
    }
    for (const char* key : {"pass", "locations"}) {
        if (body->contains(key)) {
            const Json& value = (*body)[key];
            // A string is stored as it stands, any other value as JSON text, so a list of
            // locations ends up as one string field.
            document->fields.set(key, Value(value.is_string() ? value.get<std::string>() : toText(value)));
        }
    }
    // The sign-up form merges key by key: an absent key keeps its value, null removes it.
    if (const Json* form = jsonObject(*body, "enrollForm")) {
        const Value* before = document->fields.find("enrollForm");
        std::optional<Json> merged =
            before != nullptr && before->isString() ? parseJson(before->asString()) : std::nullopt;
        // A form that is absent, not text or not a JSON object starts again from an empty object,
        // so the patch becomes the whole form.
        if (!merged || !merged->is_object()) {
            merged = Json::object();
        }
        // Stored {"a":1,"b":2} patched with {"b":null,"c":3} gives {"a":1,"c":3}. The merge is one
        // level deep: a nested object replaces the old one whole.
        for (const auto& [key, value] : form->items()) {
            if (value.is_null()) {
                merged->erase(key);
            } else {
                (*merged)[key] = value;
            }
        }
        document->fields.set("enrollForm", Value(toText(*merged)));
    } else if (body->contains("enrollForm")) {
        // A value that is no object replaces the stored form without a merge.
        const Json& value = (*body)["enrollForm"];
        document->fields.set("enrollForm", Value(value.is_string() ? value.get<std::string>() : toText(value)));
    }
    document->fields.set("updated", Value(static_cast<int64_t>(clock_.nowMs())));
    document->updateTime = firestore::Timestamp::fromMillis(clock_.nowMs());
    documents_.put(*document);
    return HttpResponse::json(200, {{"id", id.toStdString()}});
}

// Can be repeated for a fixed id: once the account has a record under it, its path is returned and
// nothing is written. The bytes are not compared, so changed content needs a new id.
std::string TemplateApi::storeGeneratedFile(const std::string& account, const QString& id, const QByteArray& bytes,
                                            const QString& contentType, const QString& purpose)
{
    const std::string path = "template_files/" + id.toStdString();
    const auto existing = documents_.get(path);
    if (existing && fieldText(existing->fields, "userId") == account) {
        return path;
    }
    return storeFile(account, bytes, contentType, purpose, nullptr, id);
}

// Writes the object first, because the record's url needs its download token. With account u1 and
// id file_ab the object is template_files/u1/file_ab, while the record is template_files/file_ab
// without the account. Returns the record's path, not the bare id.
std::string TemplateApi::storeFile(const std::string& account, const QByteArray& bytes, const QString& contentType,
                                   const QString& purpose, const Json& logo, const QString& givenId)
{
    const QString id = givenId.isEmpty() ? newId("file_") : givenId;
    const QString name = QStringLiteral("template_files/") + QString::fromStdString(account) + '/' + id;
    // The time is passed in nanoseconds: 5 ms on the clock become 5,000,000.
    const StoredObject object =
        objects_.put(bucket_, name, QString::fromStdString(account), contentType, bytes, clock_.nowMs() * 1'000'000);
    // toPercentEncoding() also turns the slashes into %2F, so the object name stays a single
    // segment of the url's path.
    const QString url = baseUrl_ + QStringLiteral("/v0/b/") + bucket_ + QStringLiteral("/o/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(name)) + QStringLiteral("?alt=media&token=") +
                        object.downloadToken;
    const firestore::Timestamp now = firestore::Timestamp::fromMillis(clock_.nowMs());
    Map fields{{"userId", account},
               {"url", url.toStdString()},
               {"contentType", contentType.toStdString()},
               {"purpose", purpose.toStdString()},
               {"created", static_cast<int64_t>(clock_.nowMs())}};
    // A null logo leaves the field out, and getFile() then sends no logo either.
    if (!logo.is_null()) {
        fields.set("logo", Value(toText(logo)));
    }
    const std::string path = "template_files/" + id.toStdString();
    documents_.put({path, fields, now, now});
    return path;
}

HttpResponse TemplateApi::uploadFile(const HttpRequest& request, const std::string& account)
{
    // A rough limit before any parsing. The extra 65,536 bytes leave room for the boundaries,
    // headers and other parts around the image; the exact limit on the image itself follows below.
    if (request.body.size() > kMaxFileBytes + 64 * 1024) {
        return HttpResponse::text(413, "Too large");
    }
    const QList<MultipartPart> parts =
        parseMultipartFormData(request.header("Content-Type"), request.body).value_or(QList<MultipartPart>{});
    // Points into parts, which must stay alive and unchanged while file is in use. If several
    // parts qualify, the last one wins.
    const MultipartPart* file = nullptr;
    QString purpose;
    for (const MultipartPart& part : parts) {
        if (part.name == "file" && !part.fileName.isEmpty()) {
            file = &part;
        } else if (part.name == "purpose") {
            purpose = QString::fromUtf8(part.data);
        }
    }
    if (!file) {
        return errorAnswer(400, "No file was sent.");
    }
    if (!file->contentType.startsWith("image/") || file->data.isEmpty()) {
        return errorAnswer(400, "Only images can be uploaded.");
    }
    if (file->data.size() > kMaxFileBytes) {
        return HttpResponse::text(413, "Too large");
    }
    const QString type = QString::fromLatin1(file->contentType);
    // The file is stored before it is analysed, because the analysis records the file's own id and
    // url.
    const std::string path = storeFile(account, file->data, type, purpose, nullptr);
    if (purpose == QLatin1String("template_logo")) {
        // Without an analysis the upload still succeeds, but the record gets no logo and
        // logoForm() answers 400 for it.
        if (const auto analysis = analyseLogo(file->data)) {
            auto document = documents_.get(path);
            const std::string id = path.substr(std::string("template_files/").size());
            Json logo{{"role", "original"},
                      {"status", analysis->flatGround ? "clean" : "authored"},
                      {"framed", false},
                      {"original", {{"id", id}, {"url", fieldText(document->fields, "url")}}}};
            // Only a logo on a flat ground gets a transparent form, stored as a file of its own.
            // For others the "transparent" member stays absent, and logoForm() checks for exactly
            // that.
            if (analysis->flatGround) {
                const std::string cutPath =
                    storeFile(account, pngBytes(analysis->transparent), QStringLiteral("image/png"), purpose, nullptr);
                const auto cut = documents_.get(cutPath);
                logo["transparent"] = {{"id", cutPath.substr(std::string("template_files/").size())},
                                       {"url", fieldText(cut->fields, "url")}};
            }
            logo["ink"] = analysis->ink;
            document->fields.set("logo", Value(toText(logo)));
            // Writes the record a second time, now with the analysis added to the fields that
            // storeFile() set.
            documents_.put(*document);
        }
    }
    // Answering through getFile() gives the upload the same body as a later GET, with the logo
    // read back from the store.
    return getFile(account, QString::fromStdString(path.substr(std::string("template_files/").size())));
}

HttpResponse TemplateApi::getFile(const std::string& account, const QString& id)
{
    const auto document = documents_.get("template_files/" + id.toStdString());
    if (!document || fieldText(document->fields, "userId") != account) {
        return errorAnswer(404, "File not found.");
    }
    Json answer{{"id", id.toStdString()}, {"url", fieldText(document->fields, "url")}};
    // The logo is stored as text and parsed again, so the client receives JSON and not a quoted
    // string. Text that does not parse is left out.
    if (const auto logo = parseJson(fieldText(document->fields, "logo"))) {
        answer["logo"] = *logo;
    }
    return HttpResponse::json(200, answer);
}

// Works on a copy of the stored analysis and leaves the source record unchanged. "original"
// answers with the same id, "transparent" with the file cut out at upload, and "onecolor" renders
// and stores a new file on every call.
HttpResponse TemplateApi::logoForm(const HttpRequest& request, const std::string& account, const QString& id)
{
    const auto document = documents_.get("template_files/" + id.toStdString());
    if (!document || fieldText(document->fields, "userId") != account) {
        return errorAnswer(404, "File not found.");
    }
    const auto body = request.jsonBody();
    const std::string treatment = body ? jsonString(*body, "treatment", "") : "";
    const auto color = body ? jsonString(*body, "color") : std::nullopt;
    auto logo = parseJson(fieldText(document->fields, "logo"));
    if (!logo || !logo->is_object()) {
        return errorAnswer(400, "This file has no logo analysis.");
    }
    Json formed = *logo;
    formed["role"] = treatment;
    // The id may itself name a one-colour form, whose analysis carries a color. Without this the
    // old colour would show up in the answer for another treatment.
    formed.erase("color");
    std::string formId = id.toStdString();
    if (treatment == "transparent") {
        if (!formed.contains("transparent")) {
            return errorAnswer(400, "This logo has no transparent form.");
        }
        formId = formed["transparent"]["id"].get<std::string>();
    } else if (treatment == "onecolor") {
        // isValidColorName() takes what QColor can parse, such as #ff0000 or red. A missing colour
        // is refused as well.
        if (!color || !QColor::isValidColorName(QString::fromStdString(*color))) {
            return errorAnswer(400, "A one-colour form needs a colour.");
        }
        // The bytes are found by the object name that storeFile() builds, so the two must change
        // together.
        const auto original =
            objects_.find(bucket_, QStringLiteral("template_files/") + QString::fromStdString(account) + '/' + id);
        const auto bytes = original ? objects_.read(*original) : std::nullopt;
        // A missing object goes on as empty bytes, and the check for a null image below turns a
        // failed rendering into a 400 before anything is stored.
        const QImage ink = oneColorLogo(bytes.value_or(QByteArray()), QColor(QString::fromStdString(*color)));
        if (ink.isNull()) {
            return errorAnswer(400, "The logo cannot be read.");
        }
        formed["color"] = *color;
        // The new record carries the adjusted analysis, colour included, so logoForm() can be
        // called on the new id too.
        const std::string path =
            storeFile(account, pngBytes(ink), QStringLiteral("image/png"), QStringLiteral("template_logo"), formed);
        formId = path.substr(std::string("template_files/").size());
    } else if (treatment != "original") {
        return errorAnswer(400, "Unknown treatment.");
    }
    const auto form = documents_.get("template_files/" + formId);
    return HttpResponse::json(200, {{"id", formId}, {"url", fieldText(form->fields, "url")}, {"logo", formed}});
}

} // namespace merovin::sandbox
