#pragma once

#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/storage/object_store.h"

#include <QStringList>
#include <map>
#include <optional>
#include <string>

namespace merovin::sandbox {

// The object storage REST API (v0) under /v0/b/{bucket}/o. An object is read by its owner account and
// that account's team, and written only by its owner; unowned objects under "images/" are shared art that
// every signed-in caller reads and nobody writes. A download token in `token=` stands in for the ID token.
// Uploads are media, multipart (with custom metadata) or resumable; PATCH updates an object's metadata; a
// GET of the bucket lists by prefix and delimiter what the caller may read. Resumable sessions live in
// memory, at most kMaxUploadSessions of them (the oldest goes first), each at most kMaxUploadBytes.
class StorageService {
public:
    StorageService(ObjectStore& objects, CallerResolver& callers, const SandboxClock& clock);

    // The address clients reach the sandbox at: resumable upload URLs point there.
    void setBaseUrl(const QString& baseUrl) { baseUrl_ = baseUrl; }

    // `segments`: the decoded path segments after "v0".
    HttpResponse handle(const HttpRequest& request, const QStringList& segments);

    static Json metadata(const StoredObject& object);

    static constexpr int kMaxUploadSessions = 256;
    static constexpr qint64 kMaxUploadBytes = 64 * 1024 * 1024;

private:
    struct UploadSession {
        QString bucket;
        QString name;
        std::string owner;
        QString contentType;
        Json settable;
        std::optional<qint64> declaredSize;
        QByteArray bytes;
        qint64 startedMs = 0;
    };

    HttpResponse upload(const HttpRequest& request, const QString& bucket, const Caller& caller);
    HttpResponse startResumable(const HttpRequest& request, const QString& bucket, const Caller& caller);
    HttpResponse continueResumable(const HttpRequest& request, const QString& uploadId, const Caller& caller);
    HttpResponse list(const HttpRequest& request, const QString& bucket, const Caller& caller);
    HttpResponse updateMetadata(const HttpRequest& request, const StoredObject& object, const Caller& caller);
    // Whether the caller may write `name` (a new object, or one it owns; never shared art).
    bool mayWrite(const QString& bucket, const QString& name, const Caller& caller);
    StoredObject store(const QString& bucket, const QString& name, const Caller& caller, const QString& contentType,
                       const QByteArray& bytes, const Json& settable);

    ObjectStore& objects_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    std::map<QString, UploadSession> sessions_;
    QString baseUrl_ = QStringLiteral("http://127.0.0.1");
};

} // namespace merovin::sandbox
