#include "app/services/auth/profile_photo_service.h"

#include "app/config/auth_endpoints.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/services/cloud/firebase_app.h"
#include "app/utils/http_text.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/http/http_client.h"

#include <stdexcept>

namespace merovin {

QString ProfilePhotoService::imageSubtype(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    if (extension == QLatin1String("png") || extension == QLatin1String("webp")) {
        return extension;
    }
    if (extension == QLatin1String("heic") || extension == QLatin1String("heif")) {
        return QStringLiteral("heic");
    }
    return QStringLiteral("jpeg");
}

QCoro::Task<QString> ProfilePhotoService::upload(QByteArray bytes, QString fileName)
{
    const auto texts = lookupAppLocalizations(AppL10n::locale());
    FirebaseApp& app = FirebaseApp::instance();
    if (!app.isInitialized() || !app.auth().currentUser()) {
        throw std::runtime_error(texts->errorNotSignedIn().toStdString());
    }
    const std::string token = co_await app.auth().getIdToken();
    MultipartPart file;
    file.name = "file";
    file.data = std::move(bytes);
    file.fileName = fileName.toUtf8();
    file.contentType = QByteArray("image/") + imageSubtype(fileName).toLatin1();
    QList<MultipartPart> parts;
    parts.append(std::move(file));
    HttpHeaders headers;
    headers.set("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(token));
    const QUrl url(AuthEndpoints::current().backendUrl + QStringLiteral("/api/auth/profile/photo"));
    HttpClient http;
    const HttpResponse response = co_await http.postMultipart(url, std::move(parts), std::move(headers));
    const std::optional<Json> body = parseJson(utf8Body(response.body).toUtf8());
    if (!body || !body->is_object()) {
        throw std::runtime_error("FormatException: the upload answer is not a JSON object");
    }
    if (response.status < 300 && body->contains("photoURL") && (*body)["photoURL"].is_string()) {
        co_await app.auth().reload();
        co_return QString::fromStdString((*body)["photoURL"].get<std::string>());
    }
    if (body->contains("error") && (*body)["error"].is_string()) {
        throw std::runtime_error((*body)["error"].get<std::string>());
    }
    throw std::runtime_error(texts->designUploadFailed().toStdString());
}

} // namespace merovin
