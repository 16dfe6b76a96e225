#include "tools/sandbox/storage/storage_service.h"

#include "platform/http/url_path.h"
#include "tools/sandbox/firestore/document_store.h"

namespace merovin::sandbox {

namespace {

HttpResponse storageError(int code, const char* message)
{
    return HttpResponse::json(code, {{"error", {{"code", code}, {"message", message}}}});
}

HttpResponse notFound()
{
    return storageError(404, "Not Found.");
}

HttpResponse denied()
{
    return storageError(403, "Permission denied.");
}

bool isSharedArt(const StoredObject& object)
{
    return object.owner.isEmpty() && object.name.startsWith(QLatin1String("images/"));
}

bool mayReadObject(const Caller& caller, const StoredObject& object)
{
    return isSharedArt(object) || (!object.owner.isEmpty() && caller.mayActIn(object.owner.toStdString()));
}

// The metadata part and the media part of a multipart/related upload.
std::optional<std::pair<Json, QByteArray>> splitMultipart(const HttpRequest& request)
{
    const QByteArray contentType = request.header("Content-Type");
    const int at = contentType.indexOf("boundary=");
    if (at < 0) {
        return std::nullopt;
    }
    QByteArray boundary = contentType.mid(at + 9);
    const int semicolon = boundary.indexOf(';');
    if (semicolon >= 0) {
        boundary.truncate(semicolon);
    }
    boundary = boundary.trimmed();
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2) {
        boundary = boundary.mid(1, boundary.size() - 2);
    }
    const QByteArray delimiter = "--" + boundary;
    QList<QByteArray> parts;
    qsizetype position = request.body.indexOf(delimiter);
    while (position >= 0) {
        const qsizetype start = position + delimiter.size();
        if (request.body.mid(start, 2) == "--") {
            break;
        }
        const qsizetype next = request.body.indexOf(delimiter, start);
        if (next < 0) {
            break;
        }
        QByteArray part = request.body.mid(start, next - start);
        if (part.startsWith("\r\n")) {
            part.remove(0, 2);
        }
        if (part.endsWith("\r\n")) {
            part.chop(2);
        }
        parts.append(part);
        position = next;
    }
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const auto body = [](const QByteArray& part) {
        const qsizetype split = part.indexOf("\r\n\r\n");
        return split < 0 ? QByteArray() : part.mid(split + 4);
    };
    auto metadata = parseJson(body(parts[0]));
    if (!metadata || !metadata->is_object()) {
        return std::nullopt;
    }
    return std::make_pair(*metadata, body(parts[1]));
}

} // namespace

StorageService::StorageService(ObjectStore& objects, CallerResolver& callers, const SandboxClock& clock)
    : objects_(objects), callers_(callers), clock_(clock)
{
}

Json StorageService::metadata(const StoredObject& object)
{
    const QString file = object.name.section(QLatin1Char('/'), -1);
    return {{"name", object.name.toStdString()},
            {"bucket", object.bucket.toStdString()},
            {"generation", std::to_string(object.generation)},
            {"metageneration", "1"},
            {"contentType", object.contentType.toStdString()},
            {"timeCreated", fromNanos(object.createdNs).toRfc3339()},
            {"updated", fromNanos(object.updatedNs).toRfc3339()},
            {"storageClass", "STANDARD"},
            {"size", std::to_string(object.size)},
            {"md5Hash", object.md5.toBase64().toStdString()},
            {"contentEncoding", "identity"},
            {"contentDisposition", "inline; filename*=utf-8''" + encodePathSegment(file).toStdString()},
            {"etag", object.md5.toBase64().toStdString()},
            {"downloadTokens", object.downloadToken.toStdString()}};
}

HttpResponse StorageService::handle(const HttpRequest& request, const QStringList& segments)
{
    if (segments.size() < 3 || segments[0] != QLatin1String("b") || segments[2] != QLatin1String("o")) {
        return notFound();
    }
    const QString bucket = segments[1];
    const QString name = segments.mid(3).join(QLatin1Char('/'));
    const CallerResolution resolution = callers_.resolve(bearerToken(request));
    const bool signedIn = resolution.outcome == CallerResolution::Outcome::signedIn;
    if (bucket.isEmpty() || !ObjectStore::validName(bucket)) {
        return storageError(400, "Invalid bucket.");
    }
    if (name.isEmpty()) {
        if (request.method != "POST") {
            return notFound();
        }
        if (!signedIn) {
            return denied();
        }
        return upload(request, bucket, resolution.caller);
    }
    if (!ObjectStore::validName(name)) {
        return storageError(400, "Invalid object name.");
    }
    const auto object = objects_.find(bucket, name);
    if (request.method == "GET") {
        if (!object) {
            return signedIn ? notFound() : denied();
        }
        const QString token = queryText(request, QStringLiteral("token"));
        const bool tokenMatches = !token.isEmpty() && token == object->downloadToken;
        if (!tokenMatches && !(signedIn && mayReadObject(resolution.caller, *object))) {
            return denied();
        }
        if (queryText(request, QStringLiteral("alt")) == QLatin1String("media")) {
            const auto bytes = objects_.read(*object);
            if (!bytes) {
                return notFound();
            }
            HttpResponse response;
            response.status = 200;
            response.headers.set("Content-Type", object->contentType.toUtf8());
            response.body = *bytes;
            return response;
        }
        return HttpResponse::json(200, metadata(*object));
    }
    if (request.method == "DELETE") {
        if (!signedIn) {
            return denied();
        }
        if (!object) {
            return notFound();
        }
        if (object->owner.toStdString() != resolution.caller.uid) {
            return denied();
        }
        objects_.remove(bucket, name);
        return HttpResponse::empty(204);
    }
    return storageError(405, "Method not allowed.");
}

HttpResponse StorageService::upload(const HttpRequest& request, const QString& bucket, const Caller& caller)
{
    QString name = queryText(request, QStringLiteral("name"));
    QString contentType = QString::fromUtf8(request.header("Content-Type"));
    QByteArray bytes = request.body;
    const QString uploadType = queryText(request, QStringLiteral("uploadType"));
    const QByteArray protocol = request.header("X-Goog-Upload-Protocol");
    if (uploadType == QLatin1String("multipart") || protocol == "multipart") {
        const auto parts = splitMultipart(request);
        if (!parts) {
            return storageError(400, "Invalid multipart request.");
        }
        if (name.isEmpty()) {
            name = QString::fromStdString(jsonString(parts->first, "name", ""));
        }
        contentType = QString::fromStdString(jsonString(parts->first, "contentType", ""));
        bytes = parts->second;
    } else if (!uploadType.isEmpty() && uploadType != QLatin1String("media")) {
        return storageError(400, "Unsupported upload type.");
    }
    if (!ObjectStore::validName(name)) {
        return storageError(400, "Invalid object name.");
    }
    const auto existing = objects_.find(bucket, name);
    if (existing ? existing->owner.toStdString() != caller.uid : name.startsWith(QLatin1String("images/"))) {
        return denied();
    }
    const StoredObject stored = objects_.put(bucket, name, QString::fromStdString(caller.uid), contentType, bytes,
                                             clock_.nowMs() * 1'000'000LL);
    return HttpResponse::json(200, metadata(stored));
}

} // namespace merovin::sandbox
