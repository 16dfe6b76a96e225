/*
 * Fetches pass images over HTTP with a time and size limit, and asks storage for the download
 * address of an object path; neither function catches, so failures reach the caller.
 */
#include "app/services/templates/pass_image_fetch.h"

#include "app/models/upload_rules.h"
#include "platform/firebase/storage/firebase_storage.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <QUrl>

namespace merovin {

QCoro::Task<QByteArray> fetchPassImage(HttpClient& http, QString url)
{
    const QUrl address(url);
    HttpCall call;
    call.url = address;
    call.timeoutMs = kPassImageTimeoutMs;
    // No image of a pass is larger than the largest upload.
    call.maxBodyBytes = kMaxTemplateUploadBytes;
    HttpResponse response = co_await http.send(std::move(call));
    // The status is checked before the body is moved out, so an error page is not returned as
    // image bytes.
    requireSuccess(response, address);
    co_return std::move(response.body);
}

QCoro::Task<QString> passDefaultArtUrl(storage::FirebaseStorage& storage, QString path)
{
    QString url = co_await storage.getDownloadUrl(path.toStdString());
    co_return url;
}

} // namespace merovin
