#pragma once

#include "platform/firebase/storage/storage_error.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <string>

namespace merovin {
class HttpClient;
struct HttpCall;
struct HttpResponse;
} // namespace merovin

namespace merovin::storage {

struct StorageSettings {
    // The REST API lives under {baseUrl}/v0/b/{bucket}/o; the real service is
    // https://firebasestorage.googleapis.com. The default is a local sandbox.
    QString baseUrl = QStringLiteral("http://127.0.0.1:8080");
    QString bucket;
    qint64 requestTimeoutMs = 60000;
};

struct ObjectMetadata {
    std::string name;
    std::string bucket;
    std::string contentType;
    int64_t size = 0;
    std::string downloadToken; // the first of the service's download tokens
};

// Gives the signed-in user's ID token, or an empty string when nobody is signed in.
using StorageTokenProvider = std::function<QCoro::Task<std::string>()>;

// Object storage over its REST API. Object paths ("images/icon/a.png") travel as one encoded segment.
class FirebaseStorage {
public:
    FirebaseStorage(StorageSettings settings, StorageTokenProvider tokens);
    ~FirebaseStorage();

    // The object's bytes; fails with "unknown" when it is larger than maxSize.
    QCoro::Task<QByteArray> getData(std::string path, qint64 maxSize = 10 * 1024 * 1024);
    QCoro::Task<ObjectMetadata> getMetadata(std::string path);
    // A URL that reads the object without signing in (it carries the download token).
    QCoro::Task<QString> getDownloadUrl(std::string path);
    QCoro::Task<ObjectMetadata> putData(std::string path, QByteArray data, std::string contentType);
    QCoro::Task<> deleteObject(std::string path);

private:
    QCoro::Task<QByteArray> authorization();
    // Sends the call with the user's token; a status above 299 throws its StorageError.
    QCoro::Task<HttpResponse> send(HttpCall call);

    StorageSettings settings_;
    StorageTokenProvider tokens_;
    std::unique_ptr<HttpClient> http_;
};

} // namespace merovin::storage
