/*
 * Sends three kinds of request to the files endpoints and reads the answers through one parser,
 * fileOf. The service holds no state: the signed-in client comes with each call. Callers therefore
 * meet the same exceptions whether they upload, look up or restyle an image.
 */
#include "app/services/templates/template_files_service.h"

#include "app/models/image_media_type.h"
#include "app/models/template_api_error.h"
#include "app/services/auth/authed_http.h"
#include "app/utils/http_text.h"
#include "platform/json/json.h"

namespace merovin {

namespace {

// The status is tested before any parsing, so an error answer keeps its body text in the
// exception. After that the id is required, while logo and url may be missing.
TemplateFile fileOf(const HttpResponse& response)
{
    if (response.status >= 300) {
        throw TemplateApiException(response.status, utf8Body(response.body));
    }
    const auto body = parseJson(response.body);
    if (!body || !body->is_object()) {
        throw TemplateFormatError("file answer is not a JSON object");
    }
    const auto id = jsonString(*body, "id");
    if (!id) {
        throw TemplateFormatError("file answer has no text id");
    }
    // An absent or null url is accepted and leaves file.url unset; a value of another type, such
    // as a number, throws.
    const auto url = body->find("url");
    if (url != body->end() && !url->is_null() && !url->is_string()) {
        throw TemplateFormatError("file answer url is not a text");
    }
    TemplateFile file;
    file.id = QString::fromStdString(*id);
    // The key is looked up first because the const operator[] of the JSON object must not be used
    // for a missing member.
    file.logo = body->contains("logo") ? LogoForms::fromJson((*body)["logo"]) : std::nullopt;
    if (url != body->end() && url->is_string()) {
        file.url = QString::fromStdString(url->get<std::string>());
    }
    return file;
}

} // namespace

QCoro::Task<TemplateFile> TemplateFilesService::uploadImage(AuthedHttp api, QByteArray bytes, QString fileName,
                                                            std::optional<QString> purpose) const
{
    QMap<QString, QString> fields;
    if (purpose && !purpose->isEmpty()) {
        fields.insert(QStringLiteral("purpose"), *purpose);
    }
    // The type has to be worked out before the next statement moves the bytes into the part;
    // afterwards there would be nothing left to inspect.
    const QByteArray type = imageMediaType(bytes, fileName).toUtf8();
    QList<MultipartPart> files;
    files.append(MultipartPart{"file", std::move(bytes), fileName.toUtf8(), type});
    const HttpResponse response =
        co_await api.multipartPost(QStringLiteral("/files"), std::move(fields), std::move(files));
    co_return fileOf(response);
}

QCoro::Task<TemplateFile> TemplateFilesService::getFile(QString fileId, AuthedHttp api) const
{
    const QString path = AuthedHttp::pathOf(QStringList{QStringLiteral("files"), fileId});
    const HttpResponse response = co_await api.get(path);
    co_return fileOf(response);
}

QCoro::Task<TemplateFile> TemplateFilesService::logoForm(QString fileId, AuthedHttp api, std::optional<QString> color,
                                                         QString treatment) const
{
    Json body{{"treatment", treatment.toStdString()}};
    // Without a colour the member is left out altogether rather than sent as null.
    if (color) {
        body["color"] = color->toStdString();
    }
    const QString path = AuthedHttp::pathOf(QStringList{QStringLiteral("files"), fileId, QStringLiteral("logo")});
    const HttpResponse response = co_await api.post(path, std::move(body));
    co_return fileOf(response);
}

} // namespace merovin
