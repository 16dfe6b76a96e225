/*
 * Uploads the signed-in person's profile photo and downloads photos by URL. The public methods
 * only forward to free coroutines in this file, which do the requests and turn the answers into a
 * URL, image bytes or an Error. Uploads go through the authenticated API client; downloads use the
 * plain HTTP client with a 15-second limit.
 */
#include "app/services/auth/profile_photo_service.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/screen_texts_core.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/error_texts.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/utils/http_text.h"
#include "platform/errors/error.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <stdexcept>

namespace merovin {

QString ProfilePhotoService::imageSubtype(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the text after the last dot counts, in lower case: "me.v2.PNG" gives "png", and a name
    // without a dot gives an empty extension.
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (extension == QLatin1String("png") || extension == QLatin1String("webp")) {
        return extension;
    }
    if (extension == QLatin1String("heic") || extension == QLatin1String("heif")) {
        return QStringLiteral("heic");
    }
    // Every other extension, ".gif" or none included, is labelled jpeg.
    return QStringLiteral("jpeg");
}

namespace {

QCoro::Task<QString> uploadPhoto(std::shared_ptr<CloudClients> clients, QByteArray bytes, QString fileName)
{
    const ScreenTexts texts(nullptr);
    if (!clients || !clients->currentUser()) {
        throw Error({"profile_photo", "not-signed-in"}, UserText{texts::errorNotSignedIn(*texts).toStdString()});
    }
    MultipartPart file;
    file.name = "file";
    file.data = std::move(bytes);
    file.fileName = fileName.toUtf8();
    // The type comes from the file name alone; the bytes are not inspected. The name is still
    // needed here, which is why only the bytes were moved.
    file.contentType = QByteArray("image/") + ProfilePhotoService::imageSubtype(fileName).toLatin1();
    QList<MultipartPart> parts;
    parts.append(std::move(file));
    const AuthedHttp api = clients->userApi();
    const QMap<QString, QString> noFields;
    HttpResponse response;
    try {
        response = co_await api.multipartPost(QStringLiteral("/auth/profile/photo"), noFields, std::move(parts));
    } catch (const AuthedHttpStateError&) {
        throw Error({"profile_photo", "not-signed-in"}, UserText{texts::errorNotSignedIn(*texts).toStdString()});
    }
    const std::optional<Json> body = parseJson(utf8Body(response.body).toUtf8());
    // Tested before the status, so an answer that is not a JSON object is reported as malformed
    // even when the server refused the upload.
    if (!body || !body->is_object()) {
        throw Error({"profile_photo", "malformed-answer"}, "FormatException: the upload answer is not a JSON object");
    }
    if (response.status < 300 && body->contains("photoURL") && (*body)["photoURL"].is_string()) {
        // The user is reloaded before the URL is returned, so the caller resumes after the
        // refresh.
        co_await clients->auth().reload();
        co_return QString::fromStdString((*body)["photoURL"].get<std::string>());
    }
    // Also reached by a 2xx answer without a text photoURL. The server's own words take precedence
    // over the generic failure below.
    if (body->contains("error") && (*body)["error"].is_string()) {
        throw Error({"profile_photo", "refused"}, (*body)["error"].get<std::string>());
    }
    throw Error({"profile_photo", "upload-failed"}, UserText{texts::designUploadFailed(*texts).toStdString()});
}

QCoro::Task<QByteArray> fetchCappedImage(std::shared_ptr<CloudClients> clients, QUrl url, qint64 maxBytes)
{
    HttpCall call;
    call.url = std::move(url);
    call.timeoutMs = 15'000;
    call.maxBodyBytes = maxBytes;
    QByteArray bytes;
    try {
        const HttpResponse response = co_await clients->http().send(std::move(call));
        if (response.isSuccess()) {
            bytes = response.body;
        }
    } catch (const HttpError& error) {
        // Only an oversized image becomes an empty result; other transport errors go on to the
        // caller.
        if (error.kind() != HttpError::Kind::tooLarge) {
            throw;
        }
    }
    co_return bytes;
}

QCoro::Task<QByteArray> fetchImage(std::shared_ptr<CloudClients> clients, QUrl url)
{
    HttpCall call;
    call.url = std::move(url);
    call.timeoutMs = 15'000;
    const HttpResponse response = co_await clients->http().send(std::move(call));
    // A refused request and an empty photo look the same to the caller.
    co_return response.isSuccess() ? response.body : QByteArray();
}

} // namespace

ProfilePhotoService::ProfilePhotoService(std::shared_ptr<CloudClients> clients) : clients_(std::move(clients))
{
}

QCoro::Task<QString> ProfilePhotoService::upload(QByteArray bytes, QString fileName) const
{
    // The free coroutine owns a copy of the shared pointer; a coroutine in this method would read
    // clients_ through the service after each suspension.
    return uploadPhoto(clients_, std::move(bytes), std::move(fileName));
}

QCoro::Task<QByteArray> ProfilePhotoService::fetchPhoto(QUrl url) const
{
    return fetchImage(clients_, std::move(url));
}

QCoro::Task<QByteArray> ProfilePhotoService::fetchPhoto(QUrl url, qint64 maxBytes) const
{
    return fetchCappedImage(clients_, std::move(url), maxBytes);
}

} // namespace merovin
