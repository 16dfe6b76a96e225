/*
 * Answers HTTP requests for stored objects: reading, listing, uploading, changing and deleting
 * them, with failures reported as JSON errors. handle() resolves the caller from the request's
 * token, then separates requests on a bucket from requests on a named object. An upload ends in
 * store() once mayWrite() agrees, either within one request or through a session that
 * startResumable() opens and continueResumable() fills until the client finalizes it. Sessions are
 * shared between requests through sessions_, keyed by upload id, while finished objects go through
 * objects_. mayReadObject() decides what an ID token may read, and metadata() builds the JSON that
 * describes an object.
 */
#include "tools/sandbox/storage/storage_service.h"

#include "platform/http/url_path.h"
#include "tools/sandbox/core/secret_file.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QSet>

namespace merovin::sandbox {

namespace {

HttpResponse storageError(int code, const char* message)
{
    // The code appears twice, as the HTTP status and inside the body, so a client can read it from
    // either place.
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

// The ID token of "Authorization: Firebase <token>", the scheme the platform's clients send, or of a
// bearer header.
QByteArray callerToken(const HttpRequest& request)
{
    const QByteArray value = request.header("Authorization").trimmed();
    const QByteArray scheme = "Firebase ";
    // The header was trimmed, so a bare "Firebase" is shorter than the scheme with its space and
    // falls through to bearerToken(). The scheme is matched without regard to case.
    if (value.size() > scheme.size() && value.left(scheme.size()).compare(scheme, Qt::CaseInsensitive) == 0) {
        return value.mid(scheme.size()).trimmed();
    }
    return bearerToken(request);
}

// Both conditions count: an object under "images/" that has an owner is treated as that owner's,
// and an unowned object elsewhere is not shared.
bool isSharedArt(const StoredObject& object)
{
    return object.owner.isEmpty() && object.name.startsWith(QLatin1String("images/"));
}

// Invoice PDFs are written by the back end alone: no client creates, replaces, changes or deletes one.
bool isIssuedByBackEnd(const QString& name)
{
    return name.startsWith(QLatin1String("invoices/"));
}

// Invoice PDFs are read as the invoices are: by the account's owners and a team member with "billing.view".
bool mayReadObject(const Caller& caller, const StoredObject& object)
{
    // Unowned objects are settled here, because the checks below need an account to ask about.
    // Shared art is readable; an unowned object outside "images/" is refused to callers with an ID
    // token and opens only by its download token.
    if (isSharedArt(object) || object.owner.isEmpty()) {
        return isSharedArt(object);
    }
    if (object.name.startsWith(QLatin1String("invoices/"))) {
        return caller.mayDo(object.owner.toStdString(), "billing.view");
    }
    return caller.mayActIn(object.owner.toStdString());
}

// The metadata part and the media part of a multipart/related upload.
std::optional<std::pair<Json, QByteArray>> splitMultipart(const HttpRequest& request)
{
    const QByteArray contentType = request.header("Content-Type");
    const int at = contentType.indexOf("boundary=");
    if (at < 0) {
        return std::nullopt;
    }
    // 9 is the length of "boundary=". The value ends at the next semicolon, if there is one, and
    // is trimmed before its quotes are looked for, so that spaces around a quoted value don't hide
    // them.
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
        // A delimiter followed by "--" closes the body, so whatever comes after it is not a part.
        if (request.body.mid(start, 2) == "--") {
            break;
        }
        const qsizetype next = request.body.indexOf(delimiter, start);
        // A part counts only when another delimiter follows it. A body cut off inside the media
        // part therefore yields one part and is refused below, not stored short.
        if (next < 0) {
            break;
        }
        QByteArray part = request.body.mid(start, next - start);
        // The line break after a delimiter ends the delimiter's line, and the one before the next
        // delimiter belongs to that delimiter. Exactly one is removed at each end, so media that
        // itself ends in a line break keeps it.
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
    // A part's content starts after its first blank line. The part's own headers are skipped, not
    // read: the type of the media comes from the metadata JSON.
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

// The metadata fields a client sets, besides the content type.
const char* const kSettableTexts[] = {"cacheControl", "contentDisposition", "contentEncoding", "contentLanguage"};

// `current` with the settable fields of a metadata body applied: a string sets a field, null clears it; the
// custom `metadata` map is merged key by key the same way (null for the whole map clears it). Other fields
// are read-only and ignored. nullopt: a value of the wrong type.
std::optional<Json> withSettable(Json current, const Json& body)
{
    // `current` is this function's own copy, so a wrong type found halfway discards the changes
    // already made and leaves the caller's metadata as it was.
    for (const char* field : kSettableTexts) {
        const auto it = body.find(field);
        if (it == body.end()) {
            continue;
        }
        if (it->is_null()) {
            current.erase(field);
        } else if (it->is_string()) {
            current[field] = *it;
        } else {
            return std::nullopt;
        }
    }
    const auto custom = body.find("metadata");
    if (custom == body.end()) {
        return current;
    }
    if (custom->is_null()) {
        current.erase("metadata");
        return current;
    }
    if (!custom->is_object()) {
        return std::nullopt;
    }
    // Starts from the stored map so that keys the body doesn't mention survive. For example
    // {"a":"1","b":"2"} updated with {"a":null,"c":"3"} becomes {"b":"2","c":"3"}.
    Json merged = current.contains("metadata") ? current["metadata"] : Json::object();
    for (const auto& [key, value] : custom->items()) {
        if (value.is_null()) {
            merged.erase(key);
        } else if (value.is_string()) {
            merged[key] = value;
        } else {
            return std::nullopt;
        }
    }
    // An emptied map is dropped, so removing the last key leaves the same state as clearing the
    // whole map with null.
    if (merged.empty()) {
        current.erase("metadata");
    } else {
        current["metadata"] = merged;
    }
    return current;
}

HttpResponse invalidMetadata()
{
    return storageError(400, "Invalid metadata: the custom metadata and the text fields take strings.");
}

// The commands of X-Goog-Upload-Command ("upload, finalize"), lower case.
QSet<QByteArray> uploadCommands(const HttpRequest& request)
{
    QSet<QByteArray> commands;
    for (const QByteArray& command : request.header("X-Goog-Upload-Command").split(',')) {
        // Empty entries are dropped, so a missing header gives an empty set, which the callers
        // refuse as an unknown or missing command.
        if (!command.trimmed().isEmpty()) {
            commands.insert(command.trimmed().toLower());
        }
    }
    return commands;
}

// The state goes in a header, because most steps of a resumable upload have no body to carry it. A
// null `body` gives an empty response; only the final step passes the object's metadata.
HttpResponse uploadStatus(int status, const char* state, const Json& body = nullptr)
{
    HttpResponse response = body.is_null() ? HttpResponse::empty(status) : HttpResponse::json(status, body);
    response.headers.set("X-Goog-Upload-Status", state);
    return response;
}

} // namespace

// The store, the resolver and the clock are held by reference and must outlive the service.
StorageService::StorageService(ObjectStore& objects, CallerResolver& callers, const SandboxClock& clock)
    : objects_(objects), callers_(callers), clock_(clock)
{
}

// Generation, metageneration and size are 64-bit numbers and are written as strings, since JSON
// readers that use doubles lose precision above 2^53. The etag repeats the MD5 digest, so it
// follows the bytes and not the metadata.
Json StorageService::metadata(const StoredObject& object)
{
    // The last path segment, so "a/b/c.png" suggests the file name "c.png" in the content
    // disposition.
    const QString file = object.name.section(QLatin1Char('/'), -1);
    Json result = {{"name", object.name.toStdString()},
                   {"bucket", object.bucket.toStdString()},
                   {"generation", std::to_string(object.generation)},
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
    result["metageneration"] = std::to_string(object.metageneration);
    // Must come after the defaults above: a contentEncoding or contentDisposition that the client
    // set replaces "identity" or the inline file name. withSettable() lets through only the
    // settable fields, so client input can't replace the name or size here.
    for (const auto& [field, value] : object.settable.items()) {
        result[field] = value;
    }
    return result;
}

HttpResponse StorageService::handle(const HttpRequest& request, const QStringList& segments)
{
    if (segments.size() < 3 || segments[0] != QLatin1String("b") || segments[2] != QLatin1String("o")) {
        return notFound();
    }
    const QString bucket = segments[1];
    // An object name may contain slashes, whether they came as separate segments or within a
    // decoded one: b, art, o, a, b.png gives the name "a/b.png". With just three segments the name
    // is empty and the request is about the bucket itself.
    const QString name = segments.mid(3).join(QLatin1Char('/'));
    const CallerResolution resolution = callers_.resolve(callerToken(request));
    const bool signedIn = resolution.outcome == CallerResolution::Outcome::signedIn;
    if (bucket.isEmpty() || !ObjectStore::validName(bucket)) {
        return storageError(400, "Invalid bucket.");
    }
    if (name.isEmpty()) {
        if (request.method != "POST" && request.method != "GET") {
            return notFound();
        }
        if (!signedIn) {
            return denied();
        }
        if (request.method == "GET") {
            return list(request, bucket, resolution.caller);
        }
        // Checked before upload(), because the URL handed out by startResumable() also carries
        // uploadType=resumable, which upload() would take as a request to start another session.
        const QString uploadId = queryText(request, QStringLiteral("upload_id"));
        if (!uploadId.isEmpty()) {
            return continueResumable(request, uploadId, resolution.caller);
        }
        return upload(request, bucket, resolution.caller);
    }
    if (!ObjectStore::validName(name)) {
        return storageError(400, "Invalid object name.");
    }
    const auto object = objects_.find(bucket, name);
    if (request.method == "GET") {
        if (!object) {
            // Without a sign-in or a matching token the answer is 403 whether or not the object
            // exists; a signed-in caller is told that it is missing.
            return signedIn ? notFound() : denied();
        }
        const QString token = queryText(request, QStringLiteral("token"));
        // The check for an empty token keeps a request without `token=` from matching an object
        // that has no download token. A match is enough by itself, with no sign-in.
        const bool tokenMatches = !token.isEmpty() && token == object->downloadToken;
        if (!tokenMatches && !(signedIn && mayReadObject(resolution.caller, *object))) {
            return denied();
        }
        // alt=media asks for the bytes; without it the same URL answers with the metadata.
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
    if (request.method == "PATCH") {
        if (!signedIn) {
            return denied();
        }
        if (!object) {
            return notFound();
        }
        return updateMetadata(request, *object, resolution.caller);
    }
    if (request.method == "DELETE") {
        if (!signedIn) {
            return denied();
        }
        if (!object) {
            return notFound();
        }
        // Deleting takes the owning account itself. Being allowed to read the object as a team
        // member is not enough.
        if (object->owner.toStdString() != resolution.caller.uid || isIssuedByBackEnd(name)) {
            return denied();
        }
        objects_.remove(bucket, name);
        return HttpResponse::empty(204);
    }
    // A POST to a named object ends here too: uploads are sent to the bucket and name their object
    // in the query or the metadata.
    return storageError(405, "Method not allowed.");
}

// The owner decides for an existing object and the name for a new one, so nobody can add to
// "images/" or overwrite another account's object. The answer holds only for the moment of the
// call, which is why a resumable upload asks at its start and again at its end.
bool StorageService::mayWrite(const QString& bucket, const QString& name, const Caller& caller)
{
    if (isIssuedByBackEnd(name)) {
        return false;
    }
    const auto existing = objects_.find(bucket, name);
    return existing ? existing->owner.toStdString() == caller.uid : !name.startsWith(QLatin1String("images/"));
}

StoredObject StorageService::store(const QString& bucket, const QString& name, const Caller& caller,
                                   const QString& contentType, const QByteArray& bytes, const Json& settable)
{
    // The clock gives milliseconds and the store takes nanoseconds: 1,500 ms becomes 1,500,000,000
    // ns. The caller becomes the owner of what it writes.
    return objects_.put(bucket, name, QString::fromStdString(caller.uid), contentType, bytes,
                        clock_.nowMs() * 1'000'000LL, settable);
}

HttpResponse StorageService::upload(const HttpRequest& request, const QString& bucket, const Caller& caller)
{
    QString name = queryText(request, QStringLiteral("name"));
    QString contentType = QString::fromUtf8(request.header("Content-Type"));
    QByteArray bytes = request.body;
    Json settable = Json::object();
    const QString uploadType = queryText(request, QStringLiteral("uploadType"));
    const QByteArray protocol = request.header("X-Goog-Upload-Protocol").trimmed().toLower();
    // Handed over before the name is checked, since the start of a resumable upload may carry the
    // name in its JSON body.
    if (uploadType == QLatin1String("resumable") || protocol == "resumable") {
        return startResumable(request, bucket, caller);
    }
    if (uploadType == QLatin1String("multipart") || protocol == "multipart") {
        const auto parts = splitMultipart(request);
        if (!parts) {
            return storageError(400, "Invalid multipart request.");
        }
        if (name.isEmpty()) {
            name = QString::fromStdString(jsonString(parts->first, "name", ""));
        }
        // The request's own Content-Type describes the multipart envelope, so it must not stay as
        // the object's type. Metadata without a contentType leaves the type empty. A name in the
        // query wins over one in the metadata.
        contentType = QString::fromStdString(jsonString(parts->first, "contentType", ""));
        const auto given = withSettable(Json::object(), parts->first);
        if (!given) {
            return invalidMetadata();
        }
        settable = *given;
        bytes = parts->second;
    } else if (!uploadType.isEmpty() && uploadType != QLatin1String("media")) {
        return storageError(400, "Unsupported upload type.");
    }
    if (!ObjectStore::validName(name)) {
        return storageError(400, "Invalid object name.");
    }
    if (!mayWrite(bucket, name, caller)) {
        return denied();
    }
    return HttpResponse::json(200, metadata(store(bucket, name, caller, contentType, bytes, settable)));
}

// Every check comes before a session is made, so a refused start neither takes a slot nor pushes
// out another upload. Nothing reaches the object store until the upload is finalized.
HttpResponse StorageService::startResumable(const HttpRequest& request, const QString& bucket, const Caller& caller)
{
    if (!uploadCommands(request).contains("start")) {
        return storageError(400, "A resumable upload begins with X-Goog-Upload-Command: start.");
    }
    Json body = Json::object();
    // The metadata is optional: a blank body leaves an empty object, and the name must then come
    // from the query.
    if (!request.body.trimmed().isEmpty()) {
        const auto parsed = parseJson(request.body);
        if (!parsed || !parsed->is_object()) {
            return storageError(400, "The start of a resumable upload carries the object's metadata as JSON.");
        }
        body = *parsed;
    }
    QString name = queryText(request, QStringLiteral("name"));
    if (name.isEmpty()) {
        name = QString::fromStdString(jsonString(body, "name", ""));
    }
    if (!ObjectStore::validName(name)) {
        return storageError(400, "Invalid object name.");
    }
    const auto settable = withSettable(Json::object(), body);
    if (!settable) {
        return invalidMetadata();
    }
    UploadSession session;
    session.bucket = bucket;
    session.name = name;
    session.owner = caller.uid;
    session.contentType = QString::fromStdString(jsonString(body, "contentType", ""));
    if (session.contentType.isEmpty()) {
        session.contentType = QString::fromUtf8(request.header("X-Goog-Upload-Header-Content-Type"));
    }
    session.settable = *settable;
    const QByteArray length = request.header("X-Goog-Upload-Header-Content-Length").trimmed();
    if (!length.isEmpty()) {
        bool ok = false;
        const qint64 size = length.toLongLong(&ok);
        if (!ok || size < 0) {
            return storageError(400, "Invalid X-Goog-Upload-Header-Content-Length.");
        }
        session.declaredSize = size;
    }
    // A start without a declared size passes here and is held to the limit as its chunks arrive. A
    // declared size of exactly 67,108,864 bytes (64 MiB) is still accepted.
    if (session.declaredSize.value_or(0) > kMaxUploadBytes) {
        return storageError(413, "The object is larger than the sandbox accepts.");
    }
    if (!mayWrite(bucket, name, caller)) {
        return denied();
    }
    session.startedMs = clock_.nowMs();
    // Makes room before the insertion, so the map never exceeds the maximum. Age counts from the
    // start of the upload, not its last chunk: a slow upload can be dropped while still running,
    // and its next request then gets 404.
    while (static_cast<int>(sessions_.size()) >= kMaxUploadSessions) {
        auto oldest = sessions_.begin();
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
            if (it->second.startedMs < oldest->second.startedMs) {
                oldest = it;
            }
        }
        sessions_.erase(oldest);
    }
    const QString uploadId = randomToken(24);
    sessions_[uploadId] = std::move(session);
    QueryItems query = {{QStringLiteral("name"), name},
                        {QStringLiteral("uploadType"), QStringLiteral("resumable")},
                        {QStringLiteral("upload_id"), uploadId},
                        {QStringLiteral("upload_protocol"), QStringLiteral("resumable")}};
    const QByteArray url = baseUrl_.toUtf8() + "/v0/b/" + encodePathSegment(bucket) + "/o?" + encodeQuery(query);
    HttpResponse response = uploadStatus(200, "active");
    response.headers.set("X-Goog-Upload-URL", url);
    // Advice to the client only: continueResumable() accepts chunks of other sizes.
    response.headers.set("X-Goog-Upload-Chunk-Granularity", "262144");
    return response;
}

HttpResponse StorageService::continueResumable(const HttpRequest& request, const QString& uploadId,
                                               const Caller& caller)
{
    const auto it = sessions_.find(uploadId);
    if (it == sessions_.end()) {
        return storageError(404, "The upload session does not exist or has ended.");
    }
    // A reference into the map, valid only until the entry is erased. Each branch that erases must
    // return or, like finalize, move the contents out first.
    UploadSession& session = it->second;
    if (session.owner != caller.uid) {
        return denied();
    }
    const QSet<QByteArray> commands = uploadCommands(request);
    // When several commands come together, cancel wins over query, and query over upload and
    // finalize.
    if (commands.contains("cancel")) {
        sessions_.erase(it);
        return uploadStatus(200, "cancelled");
    }
    if (commands.contains("query")) {
        HttpResponse response = uploadStatus(200, "active");
        // A client that lost a reply learns from this count where to continue; it is the offset
        // the next chunk must give.
        response.headers.set("X-Goog-Upload-Size-Received", QByteArray::number(session.bytes.size()));
        return response;
    }
    if (!commands.contains("upload") && !commands.contains("finalize")) {
        return storageError(400, "Unknown X-Goog-Upload-Command.");
    }
    if (commands.contains("upload")) {
        bool ok = false;
        const qint64 offset = request.header("X-Goog-Upload-Offset").trimmed().toLongLong(&ok);
        // Chunks are accepted only in order, without gaps or overlaps. After 262,144 bytes the
        // next offset must be 262144; a chunk sent again at 0 is refused and the session stays as
        // it was. A missing offset header fails too.
        if (!ok || offset != session.bytes.size()) {
            return storageError(400, "X-Goog-Upload-Offset does not match the bytes received so far.");
        }
        const qint64 total = session.bytes.size() + request.body.size();
        // Going past the limit or the declared size ends the session, since bytes already received
        // can't be taken back. Reaching the declared size exactly is fine.
        if (total > kMaxUploadBytes || (session.declaredSize && total > *session.declaredSize)) {
            sessions_.erase(it);
            return storageError(400, "The upload is larger than the size it declared.");
        }
        session.bytes += request.body;
    }
    // With "upload, finalize" the chunk has been added by now, so the last bytes and the end can
    // share one request. A finalize alone stores what has been received and ignores its body.
    if (!commands.contains("finalize")) {
        return uploadStatus(200, "active");
    }
    // Ending short keeps the session, so the client can send the remaining bytes and finalize
    // again.
    if (session.declaredSize && session.bytes.size() != *session.declaredSize) {
        return storageError(400, "The upload ended before the size it declared.");
    }
    // Moved out before the erase destroys the session. From here the upload id is spent, even if
    // the write is then denied or fails.
    const UploadSession finished = std::move(session);
    sessions_.erase(it);
    // Asked again because another account may have created an object of this name since the upload
    // began.
    if (!mayWrite(finished.bucket, finished.name, caller)) {
        return denied();
    }
    const StoredObject stored =
        store(finished.bucket, finished.name, caller, finished.contentType, finished.bytes, finished.settable);
    return uploadStatus(200, "final", metadata(stored));
}

HttpResponse StorageService::updateMetadata(const HttpRequest& request, const StoredObject& object,
                                            const Caller& caller)
{
    if (object.owner.toStdString() != caller.uid || isIssuedByBackEnd(object.name)) {
        return denied();
    }
    const auto body = parseJson(request.body);
    if (!body || !body->is_object()) {
        return storageError(400, "A metadata update is a JSON object.");
    }
    // Merges into the stored fields, so those the body leaves out keep their values.
    const auto settable = withSettable(object.settable, *body);
    if (!settable) {
        return invalidMetadata();
    }
    QString contentType = object.contentType;
    if (const auto it = body->find("contentType"); it != body->end()) {
        if (!it->is_string() && !it->is_null()) {
            return invalidMetadata();
        }
        // A null contentType clears the type, a string replaces it, and an absent one keeps what
        // is stored.
        contentType = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    }
    return HttpResponse::json(
        200, metadata(objects_.updateMetadata(object, contentType, *settable, clock_.nowMs() * 1'000'000LL)));
}

HttpResponse StorageService::list(const HttpRequest& request, const QString& bucket, const Caller& caller)
{
    const QString prefix = queryText(request, QStringLiteral("prefix"));
    const QString delimiter = queryText(request, QStringLiteral("delimiter"));
    // The token is the last key of the previous page in URL-safe Base64, so no paging state is
    // kept between requests.
    const QString pageToken = QString::fromUtf8(QByteArray::fromBase64(
        queryText(request, QStringLiteral("pageToken")).toLatin1(), QByteArray::Base64UrlEncoding));
    qint64 maxResults = 1000;
    if (const QString given = queryText(request, QStringLiteral("maxResults")); !given.isEmpty()) {
        bool ok = false;
        maxResults = given.toLongLong(&ok);
        if (!ok || maxResults < 1) {
            return storageError(400, "Invalid maxResults.");
        }
        maxResults = std::min<qint64>(maxResults, 1000);
    }
    // Names and folder prefixes in name order, each once; only what the caller may read takes part.
    std::map<QString, bool> entries; // key -> is a prefix
    // The full listing is gathered first and the page cut from it afterwards, so objects the
    // caller may not read don't use up places on a page.
    for (const StoredObject& object : objects_.list(bucket, prefix)) {
        if (!mayReadObject(caller, object)) {
            continue;
        }
        // The search starts after the prefix, so a delimiter inside the prefix doesn't count. With
        // prefix "a/" and delimiter "/", "a/x.png" is an item, while "a/b/y.png" and "a/b/z.png"
        // both fold into "a/b/", which the map keeps once.
        const qsizetype at = delimiter.isEmpty() ? -1 : object.name.indexOf(delimiter, prefix.size());
        if (at >= 0) {
            entries.emplace(object.name.left(at + delimiter.size()), true);
        } else {
            entries.emplace(object.name, false);
        }
    }
    Json prefixes = Json::array();
    Json items = Json::array();
    qint64 taken = 0;
    QString last;
    bool more = false;
    // Starts strictly after the token's key, so paging goes on correctly even if that object has
    // since been deleted. An empty token starts at the first entry.
    for (auto it = entries.upper_bound(pageToken); it != entries.end(); ++it) {
        // Tested before an entry is taken, so a next page is announced only if something is left
        // for it: three entries with maxResults 2 give a token, two entries don't. Prefixes and
        // items count together.
        if (taken == maxResults) {
            more = true;
            break;
        }
        if (it->second) {
            prefixes.push_back(it->first.toStdString());
        } else {
            items.push_back({{"name", it->first.toStdString()}, {"bucket", bucket.toStdString()}});
        }
        last = it->first;
        ++taken;
    }
    Json answer = {{"prefixes", prefixes}, {"items", items}};
    if (more) {
        answer["nextPageToken"] = last.toUtf8().toBase64(QByteArray::Base64UrlEncoding).toStdString();
    }
    return HttpResponse::json(200, answer);
}

} // namespace merovin::sandbox
