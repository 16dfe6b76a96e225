/*
 * Answers Firestore REST requests from the sandbox's document store. handle parses the resource
 * path, resolves the bearer token to a caller and lets dispatch pick one handler. Document reads
 * are filtered through mayRead, while the writing handlers build Write values and share commit,
 * which checks and stages them before it opens a database transaction. Client transactions are
 * optimistic: reads note what they saw in transactions_, and commitRequest compares those notes
 * with the store before writing. Handlers report failure by throwing, and handle turns the
 * exception into an error response.
 */
#include "tools/sandbox/firestore/document_service.h"

#include "tools/sandbox/firestore/read_counts.h"

#include "platform/firebase/firestore/query_matcher.h"
#include "platform/firebase/firestore/wire_format.h"
#include "platform/json/field_path.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/core/secret_file.h"
#include "tools/sandbox/firestore/document_ids.h"
#include "tools/sandbox/firestore/document_service_error.h"
#include "tools/sandbox/firestore/field_aggregations.h"
#include "tools/sandbox/firestore/query_conjuncts.h"
#include "tools/sandbox/firestore/security_rules.h"
#include "tools/sandbox/firestore/stored_member_owners.h"
#include "tools/sandbox/firestore/stored_value_rules.h"
#include "tools/sandbox/firestore/write_applier.h"

#include <map>
#include <set>

namespace merovin::sandbox {

using firestore::DatabaseId;
using firestore::Document;
using firestore::FieldPath;
using firestore::Timestamp;
using firestore::Write;

namespace {

constexpr qsizetype kMaxRequestBytes = 10 * 1024 * 1024;

// handle accepts exactly these names, and dispatch tests for them one by one with rollback as the
// last case. A name added here without a branch in dispatch would be run as a rollback.
const QStringList kCustomMethods = {QStringLiteral("commit"),
                                    QStringLiteral("batchGet"),
                                    QStringLiteral("runQuery"),
                                    QStringLiteral("runAggregationQuery"),
                                    QStringLiteral("listCollectionIds"),
                                    QStringLiteral("beginTransaction"),
                                    QStringLiteral("rollback")};

Json bodyOf(const HttpRequest& request)
{
    // The size is checked before the text is looked at. A body of exactly 10485760 bytes still
    // passes.
    if (request.body.size() > kMaxRequestBytes) {
        throw DocumentServiceError::invalidArgument(
            "Request payload size exceeds the limit: " + std::to_string(kMaxRequestBytes) + " bytes.");
    }
    // A body that is empty or only whitespace counts as an empty object, so handlers can look up
    // members without a special case.
    if (request.body.trimmed().isEmpty()) {
        return Json::object();
    }
    const std::string_view text(request.body.constData(), static_cast<std::size_t>(request.body.size()));
    // Depth is measured on the raw text, so a deeply nested body is refused before the parser
    // works through it.
    if (jsonNestingDepth(text) > kMaxJsonDepth) {
        throw DocumentServiceError::invalidArgument("Invalid JSON payload received. Nesting is too deep.");
    }
    auto body = parseJson(text);
    // Valid JSON that is not an object, such as an array or a number, is refused like text that
    // does not parse.
    if (!body || !body->is_object()) {
        throw DocumentServiceError::invalidArgument("Invalid JSON payload received.");
    }
    return *body;
}

// Parses a whole mask or nothing: the first malformed path refuses the request. An empty list
// gives an empty vector, and most handlers test for that case before calling.
std::vector<FieldPath> fieldPathsOf(const QStringList& texts)
{
    std::vector<FieldPath> paths;
    for (const QString& text : texts) {
        const auto path = FieldPath::tryParse(text.toStdString());
        if (!path) {
            throw DocumentServiceError::invalidArgument("Invalid field path: " + text.toStdString());
        }
        paths.push_back(*path);
    }
    return paths;
}

// A page size or token: empty is 0, anything but a non-negative 64-bit number is refused.
qint64 pageNumber(const HttpRequest& request, const char* name)
{
    const QString text = queryText(request, QLatin1String(name));
    if (text.isEmpty()) {
        return 0;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // Text that is not a number, or is beyond 64 bits, clears ok; "-1" parses well and is caught
    // by the second test.
    if (!ok || value < 0) {
        throw DocumentServiceError::invalidArgument(std::string("Invalid ") + name + ": " + text.toStdString());
    }
    return value;
}

// A parameter missing from the query leaves its member unset. deleteDocument depends on this to
// tell an unconditional delete from one that carries a condition.
firestore::Precondition preconditionOf(const HttpRequest& request)
{
    firestore::Precondition precondition;
    if (const auto exists = request.queryValue(QStringLiteral("currentDocument.exists"))) {
        precondition.exists = *exists == QLatin1String("true");
    }
    if (const auto time = request.queryValue(QStringLiteral("currentDocument.updateTime"))) {
        precondition.updateTime = Timestamp::parseRfc3339(time->toStdString());
        // An unreadable time is an error and must not be dropped, since the write would then go
        // ahead without the condition the client asked for.
        if (!precondition.updateTime) {
            throw DocumentServiceError::invalidArgument("Invalid currentDocument.updateTime");
        }
    }
    return precondition;
}

// An unset mask returns the document whole, while a set but empty one returns it without fields.
// Paths the document lacks are skipped: mask a.b and x on {a: {b: 1, c: 2}} leaves {a: {b: 1}}.
// Name and times are kept in either case.
Document masked(Document document, const std::optional<std::vector<FieldPath>>& mask)
{
    if (!mask) {
        return document;
    }
    firestore::Map fields;
    for (const FieldPath& path : *mask) {
        if (const firestore::Value* value = firestore::lookupField(document.fields, path)) {
            firestore::setField(fields, path, *value);
        }
    }
    document.fields = std::move(fields);
    return document;
}

// Everything of the caller that its reads depend on, as one comparable text.
std::string grantsKeyOf(const Caller& caller)
{
    std::string key = caller.uid + '\n' + caller.email;
    // The tag keeps the sets apart, so the same id as an account and as an employer gives
    // different text. Sets iterate in sorted order, which makes equal grants give equal keys: uid
    // u1 without e-mail and with account u1 becomes "u1", an empty line, then "au1".
    const auto add = [&key](char tag, const std::set<std::string>& names) {
        for (const std::string& name : names) {
            key += '\n';
            key += tag;
            key += name;
        }
    };
    add('a', caller.accounts);
    add('e', caller.employers);
    add('o', caller.owned);
    for (const auto& [account, grant] : caller.grants) {
        key += "\ng" + account + '\t' + grant.role;
        for (const std::string& permission : grant.permissions) {
            key += '\t' + permission;
        }
    }
    return key;
}

// Reduces a query result to names and update times. The order of the result is kept, so comparing
// two of these also reveals documents that moved, appeared or vanished.
TransactionLedger::Versions versionsOf(const std::vector<Document>& documents)
{
    TransactionLedger::Versions versions;
    for (const Document& document : documents) {
        versions.emplace_back(document.name, document.updateTime);
    }
    return versions;
}

} // namespace

std::vector<std::string> toStdSegments(const QStringList& segments)
{
    std::vector<std::string> out;
    for (const QString& segment : segments) {
        out.push_back(segment.toStdString());
    }
    return out;
}

// Splits at each slash and keeps empty parts: "a/b" gives a and b, "a/" gives a and an empty
// segment, and an empty text gives one empty segment.
std::vector<std::string> segmentsOf(const std::string& path)
{
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return segments;
}

// Does the reverse of segmentsOf and gives the text form in which the store is asked for documents
// and collections.
std::string joinPath(const std::vector<std::string>& segments)
{
    return firestore::ResourcePath(segments).text();
}

DocumentService::DocumentService(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock)
    : documents_(documents), callers_(callers), clock_(clock)
{
}

// The shape of the path, the method name and the ids are checked before the token, so a malformed
// request gets the same answer whoever sends it. Exception types not listed at the end pass on to
// the code that called this.
HttpResponse DocumentService::handle(const HttpRequest& request, const QStringList& segments)
{
    try {
        // The shortest accepted path has five segments: projects, its id, databases, its id, and
        // documents with or without a method after a colon.
        if (segments.size() < 5 || segments[0] != QLatin1String("projects") ||
            segments[2] != QLatin1String("databases") || !segments[4].startsWith(QLatin1String("documents"))) {
            throw DocumentServiceError::notFound("Unknown resource.");
        }
        const DatabaseId database{segments[1].toStdString(), segments[3].toStdString()};
        QString method;
        std::vector<std::string> path;
        if (segments[4].startsWith(QLatin1String("documents:"))) {
            // "documents:" is ten characters long, so "documents:commit" gives "commit". This form
            // addresses the root, so path stays empty and no segments may follow.
            method = segments[4].mid(10);
            if (segments.size() > 5) {
                throw DocumentServiceError::notFound("Unknown resource.");
            }
        } else if (segments[4] == QLatin1String("documents")) {
            path = toStdSegments(segments.mid(5));
            if (request.method == "POST" && !path.empty()) {
                // A method may also follow the last segment: a POST to users/u1:runQuery becomes
                // the path users/u1 with the method runQuery. The suffix is cut off only if it is
                // a known method name, so other ids containing a colon stay as they are.
                const auto colon = path.back().rfind(':');
                if (colon != std::string::npos &&
                    kCustomMethods.contains(QString::fromStdString(path.back().substr(colon + 1)))) {
                    method = QString::fromStdString(path.back().substr(colon + 1));
                    path.back().resize(colon);
                }
            }
        } else {
            throw DocumentServiceError::notFound("Unknown resource.");
        }
        if (!method.isEmpty() && !kCustomMethods.contains(method)) {
            throw DocumentServiceError::notFound("Unknown method " + method.toStdString());
        }
        // Both forms are needed. The segments are already decoded text, in which a malformed byte
        // has become a replacement character, so only the raw path and query can still show it.
        if (!validIds(path) || !validEncodedText(request.rawPath, request.rawQuery)) {
            throw DocumentServiceError::invalidArgument("Invalid resource path.");
        }
        const CallerResolution resolution = callers_.resolve(bearerToken(request));
        // A token that was sent but refused answers 401, which tells the client to sign in again;
        // a request without a token is denied permission instead.
        if (resolution.outcome == CallerResolution::Outcome::badToken) {
            throw DocumentServiceError(401, "UNAUTHENTICATED",
                                       "Request had invalid authentication credentials. Expected OAuth 2 access token, "
                                       "login cookie or other valid authentication credential.");
        }
        if (resolution.outcome == CallerResolution::Outcome::noToken) {
            throw DocumentServiceError::permissionDenied();
        }
        return dispatch(request, database, path, method, resolution.caller);
    } catch (const DocumentServiceError& error) {
        return error.toResponse();
    } catch (const firestore::WireFormatError& error) {
        return DocumentServiceError::invalidArgument(error.what()).toResponse();
    } catch (const std::invalid_argument& error) {
        return DocumentServiceError::invalidArgument(error.what()).toResponse();
    } catch (const Json::exception& error) {
        // Covers JSON values of the wrong type that a handler reads without testing first, for
        // example a number among the field paths of batchGet's mask.
        return DocumentServiceError::invalidArgument(error.what()).toResponse();
    }
}

HttpResponse DocumentService::dispatch(const HttpRequest& request, const DatabaseId& database,
                                       const std::vector<std::string>& path, const QString& method,
                                       const Caller& caller)
{
    // Collections and documents alternate in a path, so an even number of segments names a
    // document (users/u1) and an odd number a collection (users).
    const bool isDocument = !path.empty() && path.size() % 2 == 0;
    if (!method.isEmpty()) {
        if (request.method != "POST") {
            throw DocumentServiceError(405, "INVALID_ARGUMENT", "Use POST.");
        }
        if (method == QLatin1String("commit")) {
            return commitRequest(request, database, caller);
        }
        if (method == QLatin1String("batchGet")) {
            return batchGet(request, database, caller);
        }
        if (method == QLatin1String("runQuery")) {
            return runQueryRequest(request, database, path, caller);
        }
        if (method == QLatin1String("runAggregationQuery")) {
            return runAggregation(request, database, path, caller);
        }
        if (method == QLatin1String("listCollectionIds")) {
            return listCollectionIds(database, path, caller);
        }
        if (method == QLatin1String("beginTransaction")) {
            return beginTransaction(caller);
        }
        // Only rollback is left here, because handle has refused names outside kCustomMethods.
        return rollback(request, caller);
    }
    // Covers a plain request to the documents root and also "documents:" with nothing after the
    // colon, which arrives here with an empty method.
    if (path.empty()) {
        throw DocumentServiceError::notFound("Unknown resource.");
    }
    if (request.method == "GET") {
        return isDocument ? getDocument(request, database, path, caller)
                          : listDocuments(request, database, path, caller);
    }
    if (request.method == "PATCH" && isDocument) {
        return patchDocument(request, database, path, caller);
    }
    if (request.method == "DELETE" && isDocument) {
        return deleteDocument(request, database, path, caller);
    }
    if (request.method == "POST" && !isDocument) {
        return createDocument(request, database, path, caller);
    }
    throw DocumentServiceError(405, "INVALID_ARGUMENT", "Method not allowed for this resource.");
}

Document DocumentService::toDocument(const DatabaseId& database, const StoredDocument& stored) const
{
    Document document;
    document.name = database.documentsRoot() + "/" + stored.path;
    document.fields = stored.fields;
    document.createTime = stored.createTime;
    document.updateTime = stored.updateTime;
    return document;
}

// Turns a full resource name from a request body into a store path. Names in a body have not been
// through handle's check of the URL, so the ids are validated here; a name that does not belong to
// this database's documents or that names a collection is refused.
std::string DocumentService::pathOfName(const DatabaseId& database, const std::string& name) const
{
    const auto path = database.pathOf(name);
    if (!path || !path->isDocument() || !validIds(path->segments())) {
        throw DocumentServiceError::invalidArgument("Invalid document name: " + name);
    }
    return path->text();
}

Timestamp DocumentService::nextCommitTime()
{
    // Microsecond precision as the real service, strictly increasing between commits.
    const std::int64_t now = clock_.nowMs() * 1'000'000LL;
    // The clock counts milliseconds, so two commits can see the same one. With the clock at 5 ms,
    // the first gets 5000000 ns and the second 5001000 ns. Transactions detect changes by
    // comparing update times, so two commits must not share one.
    lastCommitNs_ = std::max(now, lastCommitNs_ + 1000);
    return fromNanos(lastCommitNs_);
}

// Takes the clock as it stands and does not advance lastCommitNs_, so reads use up no commit
// times.
std::string DocumentService::readTime() const
{
    return Timestamp::fromMillis(clock_.nowMs()).toRfc3339();
}

HttpResponse DocumentService::getDocument(const HttpRequest& request, const DatabaseId& database,
                                          const std::vector<std::string>& path, const Caller& caller)
{
    const StoredMemberOwners owners(documents_);
    ReadCounts::instance().addRequest(caller.uid, joinPath(path));
    const auto stored = documents_.get(joinPath(path));
    TransactionLedger::Reads* reads = nullptr;
    if (const QString transaction = queryText(request, QStringLiteral("transaction")); !transaction.isEmpty()) {
        // The lookup takes the uid as well as the id. An id that finds nothing is refused, because
        // reading on without noting it would leave the commit unable to see a conflict.
        reads = transactions_.find(transaction.toStdString(), caller.uid);
        if (!reads) {
            throw DocumentServiceError::invalidArgument("The transaction is invalid or has expired.");
        }
    }
    if (reads && !stored) {
        // Absence is noted as well: if another request creates the document before the commit,
        // checkUnchanged finds an update time where there was none and aborts.
        TransactionLedger::noteDocument(*reads, joinPath(path), std::nullopt);
    }
    // A caller who may not read the document learns nothing of it: refused as when it is missing.
    if (!stored || !mayRead(caller, path, &stored->fields, owners)) {
        // In collections guarded by the owner in the path, the path alone can decide, so passing
        // no fields asks whether the caller may read there at all. Being refused then says nothing
        // about whether the document exists.
        if (guardOf(path) == CollectionGuard::ownerByPath && !mayRead(caller, path, nullptr, owners)) {
            throw DocumentServiceError::permissionDenied();
        }
        throw DocumentServiceError::notFound("Document \"" + database.documentsRoot() + "/" + joinPath(path) +
                                             "\" not found.");
    }
    std::optional<std::vector<FieldPath>> mask;
    const QStringList maskPaths = queryValues(request, QStringLiteral("mask.fieldPaths"));
    // No mask parameter must leave the mask unset, since a set but empty mask would strip all
    // fields from the answer.
    if (!maskPaths.isEmpty()) {
        mask = fieldPathsOf(maskPaths);
    }
    if (reads) {
        TransactionLedger::noteDocument(*reads, stored->path, stored->updateTime);
    }
    ReadCounts::instance().add(caller.uid, "rest", 1);
    return HttpResponse::json(200, firestore::encodeDocument(masked(toDocument(database, *stored), mask)));
}

HttpResponse DocumentService::listDocuments(const HttpRequest& request, const DatabaseId& database,
                                            const std::vector<std::string>& path, const Caller& caller)
{
    const StoredMemberOwners owners(documents_);
    firestore::StructuredQuery query;
    // A listing is put to the rules as a plain query over this one collection, so that scopeQuery
    // judges both in the same way.
    query.from.push_back({path.back(), false});
    const auto scope = scopeQuery(caller, path, query, owners);
    if (!scope) {
        throw DocumentServiceError::permissionDenied();
    }
    CandidateFilter filter;
    // Narrows the rows the store returns to the owners the caller may see. This only saves work;
    // mayRead still decides on each row below.
    if (scope->guard == CollectionGuard::business) {
        filter.conditions.push_back({"userId", scope->userIds, std::nullopt, std::nullopt});
    }
    std::vector<StoredDocument> rows = documents_.candidates(joinPath(path), filter);
    // A page size of 0 means no limit, and larger requests are cut to 10000, which also keeps the
    // value within int.
    const int pageSize = static_cast<int>(std::clamp<qint64>(pageNumber(request, "pageSize"), 0, 10000));
    const qint64 start = pageNumber(request, "pageToken");
    Json documents = Json::array();
    qint64 index = 0;
    qint64 next = 0;
    for (const StoredDocument& row : rows) {
        // Rows the caller may not read are passed over before index moves, so a page token counts
        // readable rows only and gives no hint of hidden ones.
        if (!mayRead(caller, segmentsOf(row.path), &row.fields, owners)) {
            continue;
        }
        if (index++ < start) {
            continue;
        }
        // The full page is noticed only on the next readable row, so a token is sent only if there
        // is more to list. With pageSize 2 and pageToken 2, rows 0 and 1 are skipped, 2 and 3
        // returned, and row 4 sets the next token to 4.
        if (pageSize > 0 && static_cast<int>(documents.size()) == pageSize) {
            next = start + pageSize;
            break;
        }
        documents.push_back(firestore::encodeDocument(toDocument(database, row)));
    }
    ReadCounts::instance().add(caller.uid, "rest", static_cast<std::int64_t>(documents.size()));
    ReadCounts::instance().addRequest(caller.uid, joinPath(path));
    Json answer = Json::object();
    if (!documents.empty()) {
        answer["documents"] = documents;
    }
    if (next > 0) {
        answer["nextPageToken"] = std::to_string(next);
    }
    return HttpResponse::json(200, answer);
}

// Applies a list of writes as one unit. The first loop works only on copies and may throw at any
// write without leaving a trace in the store; the second saves the final state of each path inside
// one database transaction. A null caller skips the access rules but not the checks on names and
// fields.
DocumentService::CommitResult DocumentService::commit(const DatabaseId& database, const std::vector<Write>& writes,
                                                      const Caller* caller)
{
    const StoredMemberOwners owners(documents_);
    CommitResult result;
    // One time serves the whole commit, so documents written together carry the same update time.
    result.commitTime = nextCommitTime();
    // Later writes of the same commit see the earlier ones; nothing reaches the table until all pass.
    std::map<std::string, std::optional<StoredDocument>> staged;
    // What the store held for each path before the commit: only the fields that change are indexed again.
    std::map<std::string, std::optional<firestore::Map>> stored;
    std::vector<std::string> order;
    for (const Write& write : writes) {
        const std::string path = pathOfName(database, write.documentName());
        auto it = staged.find(path);
        if (it == staged.end()) {
            // The store is read once per path. A second write to the same path finds the staged
            // copy, and order lists the path only once, so just the final state is saved.
            it = staged.emplace(path, documents_.get(path)).first;
            stored.emplace(path, it->second ? std::optional(it->second->fields) : std::nullopt);
            order.push_back(path);
        }
        std::optional<StoredDocument>& current = it->second;
        AppliedWrite applied = applyWrite(write, current, result.commitTime);
        // The fields are checked after the write has been applied, so the check covers the
        // resulting document and not just the part the client sent.
        if (applied.fields) {
            if (const auto problem = refusedFieldsProblem(*applied.fields, database)) {
                throw DocumentServiceError::invalidArgument(*problem);
            }
        }
        if (caller) {
            const auto segments = segmentsOf(path);
            // The rules get the staged state before and after this write. A null before means the
            // document does not exist yet, a null after means the write deletes it.
            if (!mayWrite(*caller, segments, current ? &current->fields : nullptr,
                          applied.fields ? &*applied.fields : nullptr, owners)) {
                throw DocumentServiceError::permissionDenied();
            }
        }
        if (applied.fields) {
            StoredDocument next;
            next.path = path;
            next.fields = std::move(*applied.fields);
            // The creation time survives updates. When a commit deletes a document and writes it
            // again, current is empty by then and the document counts as created at this commit.
            next.createTime = current ? current->createTime : result.commitTime;
            next.updateTime = result.commitTime;
            current = std::move(next);
        } else {
            current.reset();
        }
        // One entry is added per write, not per path, because the answer has to match the list of
        // writes position by position.
        result.results.emplace_back(write.kind == Write::Kind::update, std::move(applied.transformResults));
    }
    SqliteTransaction transaction(documents_.database());
    for (const std::string& path : order) {
        const auto& document = staged[path];
        if (document) {
            // This has to be the state from before the commit, not a staged one in between: the
            // index still holds the stored fields, and a comparison with a later state would miss
            // entries that need changing.
            const std::optional<firestore::Map>& before = stored[path];
            documents_.put(*document, before ? &*before : nullptr);
        } else {
            documents_.remove(path);
        }
    }
    // An exception before this point makes the transaction roll back, so a failed put or remove
    // undoes the earlier ones too.
    transaction.commit();
    return result;
}

HttpResponse DocumentService::commitRequest(const HttpRequest& request, const DatabaseId& database,
                                            const Caller& caller)
{
    const Json body = bodyOf(request);
    std::vector<Write> writes;
    // A body without writes is accepted and commits nothing, which lets a client close a
    // transaction that only read.
    if (const Json* list = jsonArray(body, "writes")) {
        for (const Json& write : *list) {
            writes.push_back(firestore::decodeWrite(write));
        }
    }
    if (writes.size() > 500) {
        throw DocumentServiceError::invalidArgument("maximum 500 writes allowed per request");
    }
    if (const auto it = body.find("transaction"); it != body.end()) {
        // A transaction value that is not a string is refused like an unknown id, as is an id that
        // yields nothing for this uid.
        const auto reads = it->is_string() ? transactions_.take(it->get<std::string>(), caller.uid) : std::nullopt;
        if (!reads) {
            throw DocumentServiceError::invalidArgument("The transaction is invalid or has expired.");
        }
        // This has to come before the commit, whose own writes would otherwise look like changes
        // made by somebody else.
        checkUnchanged(database, *reads, caller);
    }
    const CommitResult result = commit(database, writes, &caller);
    const std::string commitTime = result.commitTime.toRfc3339();
    Json writeResults = Json::array();
    for (const auto& [isUpdate, transforms] : result.results) {
        Json entry = Json::object();
        // A delete has no update time to report, but its empty object is still added so that the
        // results line up with the writes.
        if (isUpdate) {
            entry["updateTime"] = commitTime;
        }
        if (!transforms.empty()) {
            Json values = Json::array();
            for (const firestore::Value& value : transforms) {
                values.push_back(firestore::encodeValue(value));
            }
            entry["transformResults"] = values;
        }
        writeResults.push_back(entry);
    }
    return HttpResponse::json(200, {{"writeResults", writeResults}, {"commitTime", commitTime}});
}

HttpResponse DocumentService::patchDocument(const HttpRequest& request, const DatabaseId& database,
                                            const std::vector<std::string>& path, const Caller& caller)
{
    Json body = bodyOf(request);
    Write write;
    write.kind = Write::Kind::update;
    write.update.name = database.documentsRoot() + "/" + joinPath(path);
    // A body without fields is allowed and leaves the write's field map empty.
    if (const Json* fields = jsonObject(body, "fields")) {
        write.update.fields = firestore::decodeFields(*fields);
    }
    const QStringList maskPaths = queryValues(request, QStringLiteral("updateMask.fieldPaths"));
    // The update mask decides which fields are written, while the mask read further down only
    // trims the answer. Without the parameter updateMask stays unset instead of being set to an
    // empty list.
    if (!maskPaths.isEmpty()) {
        write.updateMask = fieldPathsOf(maskPaths);
    }
    write.currentDocument = preconditionOf(request);
    commit(database, {write}, &caller);
    // Read back from the store because the client may have sent only some of the fields; the
    // answer shows the merged document with its times. commit throws when a write is refused, so
    // this is reached only after it succeeded.
    const auto stored = documents_.get(joinPath(path));
    std::optional<std::vector<FieldPath>> mask;
    const QStringList readMask = queryValues(request, QStringLiteral("mask.fieldPaths"));
    if (!readMask.isEmpty()) {
        mask = fieldPathsOf(readMask);
    }
    return HttpResponse::json(200, firestore::encodeDocument(masked(toDocument(database, *stored), mask)));
}

HttpResponse DocumentService::deleteDocument(const HttpRequest& request, const DatabaseId& database,
                                             const std::vector<std::string>& path, const Caller& caller)
{
    const StoredMemberOwners owners(documents_);
    Write write;
    write.kind = Write::Kind::delete_;
    write.deleteName = database.documentsRoot() + "/" + joinPath(path);
    write.currentDocument = preconditionOf(request);
    const auto existing = documents_.get(joinPath(path));
    // Deleting a missing document succeeds without a commit, so no commit time is used. With a
    // condition the request goes on to commit, where applyWrite gets the condition together with
    // the missing state.
    if (!existing && write.currentDocument.isNone()) {
        // commit is skipped on this branch, so its rule check has to be made here for collections
        // where the path alone names the owner.
        if (guardOf(path) == CollectionGuard::ownerByPath && !mayWrite(caller, path, nullptr, nullptr, owners)) {
            throw DocumentServiceError::permissionDenied();
        }
        return HttpResponse::json(200, Json::object());
    }
    commit(database, {write}, &caller);
    return HttpResponse::json(200, Json::object());
}

HttpResponse DocumentService::createDocument(const HttpRequest& request, const DatabaseId& database,
                                             const std::vector<std::string>& path, const Caller& caller)
{
    const Json body = bodyOf(request);
    QString id = queryText(request, QStringLiteral("documentId"));
    // Without an id from the client, a random one of 20 characters is used.
    if (id.isEmpty()) {
        id = randomAlphanumeric(20);
    }
    std::vector<std::string> documentPath = path;
    documentPath.push_back(id.toStdString());
    // The id comes from the query string, so handle's check of the path has not covered it. An id
    // with a slash in it would otherwise shift the path's segments.
    if (!validIds(documentPath)) {
        throw DocumentServiceError::invalidArgument("Invalid document id.");
    }
    Write write;
    write.kind = Write::Kind::update;
    write.update.name = database.documentsRoot() + "/" + joinPath(documentPath);
    if (const Json* fields = jsonObject(body, "fields")) {
        write.update.fields = firestore::decodeFields(*fields);
    }
    // Requires that the document does not exist yet, so creating never overwrites one with the
    // same id.
    write.currentDocument.exists = false;
    commit(database, {write}, &caller);
    return HttpResponse::json(200,
                              firestore::encodeDocument(toDocument(database, *documents_.get(joinPath(documentPath)))));
}

HttpResponse DocumentService::batchGet(const HttpRequest& request, const DatabaseId& database, const Caller& caller)
{
    const StoredMemberOwners owners(documents_);
    const Json body = bodyOf(request);
    std::string begun;
    TransactionLedger::Reads* reads = readsOf(body, caller, begun);
    std::optional<std::vector<FieldPath>> mask;
    // The mask is left unset unless the body has a mask object; an object without paths gives an
    // empty mask, and masked then returns documents without fields.
    if (const Json* maskJson = jsonObject(body, "mask")) {
        QStringList texts;
        if (const Json* paths = jsonArray(*maskJson, "fieldPaths")) {
            for (const Json& path : *paths) {
                texts.append(QString::fromStdString(path.get<std::string>()));
            }
        }
        mask = fieldPathsOf(texts);
    }
    // Taken once, so all entries of the answer carry the same read time.
    const std::string time = readTime();
    Json answer = Json::array();
    if (const Json* names = jsonArray(body, "documents")) {
        for (const Json& name : *names) {
            if (!name.is_string()) {
                throw DocumentServiceError::invalidArgument("documents must be names");
            }
            const std::string path = pathOfName(database, name.get<std::string>());
            ReadCounts::instance().addRequest(caller.uid, path);
            const auto segments = segmentsOf(path);
            auto stored = documents_.get(path);
            if (guardOf(segments) == CollectionGuard::ownerByPath) {
                // One refused path fails the whole batch here, where the owner stands in the path.
                // This is asked whether or not the document exists, so the answer does not depend
                // on it.
                if (!mayRead(caller, segments, stored ? &stored->fields : nullptr, owners)) {
                    throw DocumentServiceError::permissionDenied();
                }
            } else if (stored && !mayRead(caller, segments, &stored->fields, owners)) {
                stored.reset(); // answered as missing, as a get is
            }
            if (reads) {
                TransactionLedger::noteDocument(*reads, path,
                                                stored ? std::optional(stored->updateTime) : std::nullopt);
            }
            if (stored) {
                // Only documents that are returned count as reads; the request itself was counted
                // above even if the document is missing.
                ReadCounts::instance().add(caller.uid, "rest", 1);
                answer.push_back({{"found", firestore::encodeDocument(masked(toDocument(database, *stored), mask))},
                                  {"readTime", time}});
            } else {
                answer.push_back({{"missing", name}, {"readTime", time}});
            }
        }
    }
    if (!begun.empty()) {
        // The id of a new transaction travels on the first entry, so an empty batch gets an entry
        // with just the read time to carry it.
        if (answer.empty()) {
            answer.push_back({{"readTime", time}});
        }
        answer.front()["transaction"] = begun;
    }
    return HttpResponse::json(200, answer);
}

// Shared by queries, aggregations and the check at commit. The store narrows the rows with its
// index, mayRead drops what the caller may not see, and runStructuredQuery then applies the full
// query to what is left. Limits and offsets therefore count readable documents only.
std::vector<Document> DocumentService::runQuery(const DatabaseId& database, const std::string& parentName,
                                                const firestore::StructuredQuery& query, const Caller& caller)
{
    const StoredMemberOwners owners(documents_);
    if (query.from.size() != 1) {
        throw DocumentServiceError::invalidArgument("A query needs exactly one collection.");
    }
    if (const auto problem = firestore::validateQuery(query)) {
        throw DocumentServiceError::invalidArgument(*problem);
    }
    const auto parentPath = database.pathOf(parentName);
    // The parent is either the root, with an empty path, or a document; a collection cannot hold
    // another collection directly.
    if (!parentPath || (!parentPath->empty() && !parentPath->isDocument())) {
        throw DocumentServiceError::invalidArgument("Invalid parent: " + parentName);
    }
    std::vector<std::string> collection = parentPath->segments();
    collection.push_back(query.from.front().collectionId);
    const auto scope = scopeQuery(caller, collection, query, owners);
    if (!scope) {
        throw DocumentServiceError::permissionDenied();
    }

    // These conditions only shrink the set of candidates. runStructuredQuery tests the query's
    // filter again, so a condition the index cannot answer may be left out here without changing
    // the result.
    CandidateFilter filter{indexedConditions(query.where)};
    if (scope->guard == CollectionGuard::business) {
        filter.conditions.push_back({"userId", scope->userIds, std::nullopt, std::nullopt});
    }

    const auto readable = [&](const std::vector<StoredDocument>& rows, std::vector<Document>& into) {
        for (const StoredDocument& row : rows) {
            if (mayRead(caller, segmentsOf(row.path), &row.fields, owners)) {
                into.push_back(toDocument(database, row));
            }
        }
    };
    const std::vector<firestore::Order> orders = firestore::effectiveOrderBy(query);
    // Ordered by one top-level field and then by name, with a limit: read rows in that field's order a batch at
    // a time and stop once the results are complete, instead of reading every candidate. The SQL side orders one
    // kind of value (numbers, or timestamps where the field holds those); rows whose field holds another kind all
    // take part from the start.
    const bool inFieldOrder = query.limit && !query.select && orders.size() == 2 && orders[0].field.size() == 1 &&
                              !orders[0].field.isDocumentId() && orders[1].field.isDocumentId() &&
                              orders[0].direction == orders[1].direction;
    std::vector<Document> candidates;
    if (!inFieldOrder) {
        readable(documents_.candidates(joinPath(collection), filter), candidates);
        return firestore::runStructuredQuery(parentName, query, std::move(candidates));
    }

    const std::string& orderField = orders[0].field.segments()[0];
    const std::string orderPath = orders[0].field.canonical();
    const bool descending = orders[0].direction == firestore::Direction::descending;
    const IndexBand band = documents_.orderBandOf(joinPath(collection), filter, orderPath);
    // Rows whose field holds another kind of value are missing from the ordered batches. They have
    // to be present before the first test for stopping, or a result could be returned that one of
    // them should have displaced.
    readable(documents_.candidatesOutsideBand(joinPath(collection), filter, orderPath, band), candidates);
    std::optional<DocumentStore::OrderKey> after;
    // Twice what the query needs leaves room for rows that are filtered out. Limit 10 asks for 20
    // and is raised to 32; limit 100 with offset 20 gives 240. The sum is made in 64 bits so that
    // large values cannot overflow before they are clamped.
    int batch = static_cast<int>(
        std::clamp<std::int64_t>(2 * (std::int64_t{*query.limit} + std::int64_t{query.offset}), 32, 65536));
    while (true) {
        const std::vector<StoredDocument> rows =
            documents_.candidatesInOrder(joinPath(collection), filter, orderPath, descending, after, batch, band);
        readable(rows, candidates);
        // Runs over everything gathered so far, not just the new batch. The candidates are not
        // moved in, as they are above, because the next round adds to them.
        std::vector<Document> results = firestore::runStructuredQuery(parentName, query, candidates);
        // The size is that of the raw batch, before mayRead drops rows. A short one means the
        // store has no more rows in this order, so the results are final even if they do not reach
        // the limit.
        if (static_cast<int>(rows.size()) < batch) {
            return results;
        }
        const Document boundary = toDocument(database, rows.back());
        // Rows still to come sort after the last one read. If the results are full and their last
        // entry is not beyond that boundary, nothing later can displace them. Ascending with limit
        // 2, results 3 and 5 and a boundary of 9 end the loop; if a row from outside the band
        // sorts after 9 and is among the results, reading goes on.
        if (static_cast<int>(results.size()) == *query.limit &&
            firestore::compareDocuments(results.back(), boundary, orders) <= 0) {
            return results;
        }
        // The path is part of the key because many rows can share a value; with the value alone,
        // the next batch would skip or repeat some of them. The boundary is the last raw row, even
        // one the caller may not read.
        after = DocumentStore::OrderKey{*rows.back().fields.find(orderField), rows.back().path};
        // Doubling keeps the number of rounds small when many rows are filtered out: 32, 64, 128
        // and so on up to 65536.
        batch = std::min(batch * 2, 65536);
    }
}

HttpResponse DocumentService::runQueryRequest(const HttpRequest& request, const DatabaseId& database,
                                              const std::vector<std::string>& parent, const Caller& caller)
{
    const Json body = bodyOf(request);
    const Json* structured = jsonObject(body, "structuredQuery");
    if (!structured) {
        throw DocumentServiceError::invalidArgument("structuredQuery is required.");
    }
    const std::string parentName = database.resourceName(firestore::ResourcePath(parent));
    std::string begun;
    TransactionLedger::Reads* reads = readsOf(body, caller, begun);
    const firestore::StructuredQuery query = firestore::decodeStructuredQuery(*structured);
    // Taken before the query runs. A change that slips in between makes the numbers differ at
    // commit, which only costs a second run; a number taken afterwards could hide that change.
    const std::int64_t storeVersion = reads ? documents_.storeVersion() : -1;
    const auto documents = runQuery(database, parentName, query, caller);
    if (reads) {
        // Keeps the query along with its answer, so checkUnchanged can run it again and notice
        // documents that newly match, not only changes to those returned.
        reads->queries.push_back({parentName, query, versionsOf(documents), storeVersion, grantsKeyOf(caller)});
    }
    ReadCounts::instance().add(caller.uid, "rest", static_cast<std::int64_t>(documents.size()));
    // runQuery has already refused queries without exactly one collection, so front is valid here.
    ReadCounts::instance().addRequest(caller.uid, query.from.front().collectionId);
    const std::string time = readTime();
    Json answer = Json::array();
    for (const Document& document : documents) {
        answer.push_back({{"document", firestore::encodeDocument(document)}, {"readTime", time}});
    }
    // A query without results still answers with one entry, which holds the read time and, if one
    // was begun, the transaction id.
    if (answer.empty()) {
        answer.push_back({{"readTime", time}});
    }
    if (!begun.empty()) {
        answer.front()["transaction"] = begun;
    }
    return HttpResponse::json(200, answer);
}

HttpResponse DocumentService::runAggregation(const HttpRequest& request, const DatabaseId& database,
                                             const std::vector<std::string>& parent, const Caller& caller)
{
    const Json body = bodyOf(request);
    const Json* structured = jsonObject(body, "structuredAggregationQuery");
    if (!structured) {
        throw DocumentServiceError::invalidArgument("structuredAggregationQuery is required.");
    }
    const firestore::AggregationQuery aggregation = firestore::decodeAggregationQuery(*structured);
    const std::string parentName = database.resourceName(firestore::ResourcePath(parent));
    // Aggregates are computed from the documents themselves, so they cover only what this caller
    // may read and respect the query's own limit.
    const auto documents = runQuery(database, parentName, aggregation.query, caller);
    Json fields = Json::object();
    for (const firestore::CountAggregation& count : aggregation.counts) {
        std::int64_t n = static_cast<std::int64_t>(documents.size());
        // With 250 documents and upTo 100 the count is 100; without upTo it is 250.
        if (count.upTo) {
            n = std::min(n, *count.upTo);
        }
        // Firestore's JSON form writes 64-bit integers as text, as a JSON number may lose digits
        // in some clients.
        fields[count.alias] = {{"integerValue", std::to_string(n)}};
    }
    for (const firestore::FieldAggregation& field : aggregation.fieldAggregations) {
        fields[field.alias] = firestore::encodeValue(aggregateField(field, documents));
    }
    return HttpResponse::json(200,
                              Json::array({{{"result", {{"aggregateFields", fields}}}, {"readTime", readTime()}}}));
}

// The transaction is begun under the caller's uid, and the later lookups pass that uid along with
// the id.
HttpResponse DocumentService::beginTransaction(const Caller& caller)
{
    return HttpResponse::json(200, {{"transaction", transactions_.begin(caller.uid)}});
}

HttpResponse DocumentService::rollback(const HttpRequest& request, const Caller& caller)
{
    const Json body = bodyOf(request);
    const auto it = body.find("transaction");
    // take does the work here: its result is only tested, and an id that yields nothing for this
    // uid is refused instead of being ignored.
    if (it == body.end() || !it->is_string() || !transactions_.take(it->get<std::string>(), caller.uid)) {
        throw DocumentServiceError::invalidArgument("The transaction is invalid or has expired.");
    }
    return HttpResponse::json(200, Json::object());
}

// Finds the notes a read should add to. Null means that the request is outside a transaction. The
// text in begun is set only if a transaction was started here, which tells the caller to report
// the id. The pointer leads into the ledger and is not owned by the receiver.
TransactionLedger::Reads* DocumentService::readsOf(const Json& body, const Caller& caller, std::string& begun)
{
    if (body.contains("newTransaction")) {
        begun = transactions_.begin(caller.uid);
        return transactions_.find(begun, caller.uid);
    }
    const auto it = body.find("transaction");
    if (it == body.end()) {
        return nullptr;
    }
    TransactionLedger::Reads* reads =
        it->is_string() ? transactions_.find(it->get<std::string>(), caller.uid) : nullptr;
    if (!reads) {
        throw DocumentServiceError::invalidArgument("The transaction is invalid or has expired.");
    }
    return reads;
}

// Decides whether a transaction may commit: everything it read must still look the same. It
// returns quietly if so and throws otherwise, before anything has been written.
void DocumentService::checkUnchanged(const DatabaseId& database, const TransactionLedger::Reads& reads,
                                     const Caller& caller)
{
    // The 409 status with ABORTED is the answer on which Firestore clients run their transaction
    // again from the start.
    const auto aborted = [] {
        return DocumentServiceError(409, "ABORTED",
                                    "Transaction aborted: a document it read has changed since. Retry it.");
    };
    for (const auto& [path, updateTime] : reads.documents) {
        const auto stored = documents_.get(path);
        // Comparing optionals covers all cases at once: missing then and now is equal, while a
        // document created, deleted or updated since differs.
        if ((stored ? std::optional(stored->updateTime) : std::nullopt) != updateTime) {
            throw aborted();
        }
    }
    // A query runs again only when some document changed since it ran or the caller's rights differ.
    const std::int64_t storeVersion = reads.queries.empty() ? -1 : documents_.storeVersion();
    const std::string callerKey = reads.queries.empty() ? std::string() : grantsKeyOf(caller);
    for (const TransactionLedger::QueryRead& read : reads.queries) {
        // Rights matter as well as data, because the same query returns other documents once the
        // caller gains or loses an account. If both are as before, the answer must be too, and the
        // costly second run is skipped.
        if (read.storeVersion == storeVersion && read.caller == callerKey) {
            continue;
        }
        // Any difference in names, update times or order aborts, including a new document that now
        // matches the query.
        if (versionsOf(runQuery(database, read.parentName, read.query, caller)) != read.answered) {
            throw aborted();
        }
    }
}

HttpResponse DocumentService::listCollectionIds(const DatabaseId&, const std::vector<std::string>& parent,
                                                const Caller& caller)
{
    const StoredMemberOwners owners(documents_);
    if (!parent.empty()) {
        const auto stored = documents_.get(joinPath(parent));
        const bool byPath = guardOf(parent) == CollectionGuard::ownerByPath;
        // Where the path names the owner, the parent need not exist, since a missing document can
        // still have collections below it. Elsewhere the stored fields are needed to decide, so a
        // missing parent is refused just like an unreadable one.
        const bool allowed = byPath ? mayRead(caller, parent, nullptr, owners)
                                    : stored && mayRead(caller, parent, &stored->fields, owners);
        if (!allowed) {
            throw DocumentServiceError::permissionDenied();
        }
    }
    Json ids = Json::array();
    for (const std::string& id : documents_.collectionIds(joinPath(parent))) {
        ids.push_back(id);
    }
    return HttpResponse::json(200, {{"collectionIds", ids}});
}

} // namespace merovin::sandbox
