/*
 * Talks to the storage service over HTTP and reports failures as StorageError. Each public
 * operation builds an HttpCall and passes it to send, which adds the authorization header, runs
 * the call through sendCall and throws for any unsuccessful status. Code after send therefore
 * handles successful responses only, and metadataOf parses the bodies that carry metadata. The
 * coroutines use settings_ and http_ across their awaits, so the object has to outlive its running
 * tasks.
 */
#include "platform/firebase/storage/firebase_storage.h"

#include "platform/async/scope_link.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QUrl>

namespace merovin::storage {

namespace {

// The service's own message wins when the body has one; the fixed texts are fallbacks. Statuses
// without a case share the code "unknown" but keep their number.
StorageError errorOf(const HttpResponse& response)
{
    const std::string server = serverErrorMessage(response.body).toStdString();
    switch (response.status) {
    case 401:
        return StorageError("unauthenticated", server.empty() ? "User is not authenticated." : server, 401);
    case 403:
        return StorageError("unauthorized", server.empty() ? "User is not authorized to perform the action." : server,
                            403);
    case 404:
        return StorageError("object-not-found", server.empty() ? "No object exists at the desired reference." : server,
                            404);
    default:
        return StorageError("unknown", server.empty() ? "HTTP status " + std::to_string(response.status) : server,
                            response.status);
    }
}

ObjectMetadata metadataOf(const QByteArray& body)
{
    auto json = parseJson(body);
    if (!json || !json->is_object()) {
        throw StorageError("unknown", "The storage service answered with a body that is not JSON.");
    }
    ObjectMetadata metadata;
    metadata.name = jsonString(*json, "name", "");
    metadata.bucket = jsonString(*json, "bucket", "");
    metadata.contentType = jsonString(*json, "contentType", "");
    // The size is accepted as text or as a number, so "1024" and 1024 both give 1024. Text that is
    // not a number gives 0, as does a missing size.
    if (auto size = jsonString(*json, "size")) {
        metadata.size = QString::fromStdString(*size).toLongLong();
    } else {
        metadata.size = jsonInt(*json, "size", 0);
    }
    const std::string tokens = jsonString(*json, "downloadTokens", "");
    // Keeps the first token of a comma-separated list: "a,b" gives "a". With no comma, find
    // returns npos and substr takes the whole string.
    metadata.downloadToken = tokens.substr(0, tokens.find(','));
    return metadata;
}

} // namespace

// http_ is built from the member settings_, because the parameter has been moved from by then.
// That relies on settings_ being declared before http_ in the class.
FirebaseStorage::FirebaseStorage(StorageSettings settings, StorageTokenProvider tokens)
    : settings_(std::move(settings)), tokens_(std::move(tokens)),
      http_(std::make_unique<HttpClient>(QUrl(settings_.baseUrl),
                                         HttpClient::Options{.timeoutMs = settings_.requestTimeoutMs}))
{
}

// Defined here, where HttpClient is a complete type, as the unique_ptr needs in order to delete
// it.
FirebaseStorage::~FirebaseStorage() = default;

// Gives an empty array when there is no provider or its token is empty, and send then leaves the
// header out, so the request goes out anonymously.
QCoro::Task<QByteArray> FirebaseStorage::authorization()
{
    std::string token;
    if (tokens_) {
        try {
            token = co_await tokens_();
        } catch (const AwaitedWorkCancelled&) {
            throw;
        } catch (const std::exception& e) {
            throw StorageError("unauthenticated", e.what());
        }
    }
    // The scheme the platform's own storage clients send.
    co_return token.empty() ? QByteArray() : QByteArrayLiteral("Firebase ") + QByteArray::fromStdString(token);
}

namespace {

QCoro::Task<HttpResponse> sendCall(HttpClient& http, HttpCall call)
{
    try {
        // Awaited inside the try block: handing the task back unawaited would let its exceptions
        // bypass these handlers. The call is held by value in the coroutine frame, while http is a
        // reference that must stay valid until the end.
        co_return co_await http.send(std::move(call));
    } catch (const HttpTimeoutError&) {
        throw StorageError("retry-limit-exceeded", "The network request timed out.");
    } catch (const HttpError& e) {
        if (e.kind() == HttpError::Kind::tooLarge) {
            throw StorageError("unknown", "The object is larger than the maximum size allowed.");
        }
        throw StorageError("retry-limit-exceeded", "A network error occurred: " + e.message().toStdString());
    }
}

QStringList objectSegments(const QString& bucket, const std::string& path)
{
    QStringList segments = {QStringLiteral("v0"), QStringLiteral("b"), bucket, QStringLiteral("o")};
    if (!path.empty()) {
        // The whole path is one list element, slashes included: photos/a.png adds one segment, not
        // two. An empty path leaves the address of the object collection, which putData posts to.
        segments << QString::fromStdString(path);
    }
    return segments;
}

} // namespace

QCoro::Task<HttpResponse> FirebaseStorage::send(HttpCall call)
{
    // The token is requested anew for each call, so a provider can supply a renewed one.
    const QByteArray auth = co_await authorization();
    if (!auth.isEmpty()) {
        call.headers.set(QByteArrayLiteral("Authorization"), auth);
    }
    const HttpResponse response = co_await sendCall(*http_, std::move(call));
    if (!response.isSuccess()) {
        throw errorOf(response);
    }
    co_return response;
}

QCoro::Task<ObjectMetadata> FirebaseStorage::getMetadata(std::string path)
{
    HttpCall call;
    call.url = http_->url(objectSegments(settings_.bucket, path));
    const HttpResponse response = co_await send(std::move(call));
    co_return metadataOf(response.body);
}

QCoro::Task<QByteArray> FirebaseStorage::getData(std::string path, qint64 maxSize)
{
    HttpCall call;
    call.url = http_->url(objectSegments(settings_.bucket, path), {{QStringLiteral("alt"), QStringLiteral("media")}});
    call.maxBodyBytes = maxSize;
    const HttpResponse response = co_await send(std::move(call));
    // The client was given the same limit; this check also covers a body that still arrives
    // longer. A body of exactly maxSize bytes is accepted.
    if (response.body.size() > maxSize) {
        throw StorageError("unknown", "The object is larger than the maximum size allowed.");
    }
    co_return response.body;
}

QCoro::Task<QString> FirebaseStorage::getDownloadUrl(std::string path)
{
    // The path is copied here, not moved, because the URL below needs it again.
    const ObjectMetadata metadata = co_await getMetadata(path);
    if (metadata.downloadToken.empty()) {
        throw StorageError("unknown", "The object has no download token.");
    }
    // Only builds the address; the metadata request is the one network call made. FullyEncoded
    // keeps special characters percent-encoded in the returned string.
    const QUrl url = http_->url(objectSegments(settings_.bucket, path),
                                {{QStringLiteral("alt"), QStringLiteral("media")},
                                 {QStringLiteral("token"), QString::fromStdString(metadata.downloadToken)}});
    co_return url.toString(QUrl::FullyEncoded);
}

QCoro::Task<ObjectMetadata> FirebaseStorage::putData(std::string path, QByteArray data, std::string contentType)
{
    HttpCall call;
    call.method = QByteArrayLiteral("POST");
    // The object name travels as a query parameter, since the target object is not part of the URL
    // path for an upload.
    call.url =
        http_->url(objectSegments(settings_.bucket, {}), {{QStringLiteral("uploadType"), QStringLiteral("media")},
                                                          {QStringLiteral("name"), QString::fromStdString(path)}});
    call.body = std::move(data);
    call.headers.set(QByteArrayLiteral("Content-Type"), contentType.empty()
                                                            ? QByteArrayLiteral("application/octet-stream")
                                                            : QByteArray::fromStdString(contentType));
    const HttpResponse response = co_await send(std::move(call));
    co_return metadataOf(response.body);
}

QCoro::Task<> FirebaseStorage::deleteObject(std::string path)
{
    HttpCall call;
    call.method = QByteArrayLiteral("DELETE");
    call.url = http_->url(objectSegments(settings_.bucket, path));
    // The response body is ignored, but a failure still throws: deleting an object that the
    // service answers with 404 ends in "object-not-found".
    co_await send(std::move(call));
}

} // namespace merovin::storage
