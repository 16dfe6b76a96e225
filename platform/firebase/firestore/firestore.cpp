/*
 * Serves document and query reads from the server or the local cache, and sends writes through an
 * outbox kept in that cache. A write is queued first, then flushed over REST in order, and on
 * success its outcome becomes the cached document; until then, reads lay the queued batches over
 * what the server or cache holds. Relays wait in the same outbox but are delivered by a separate
 * run. Coroutines can outlive the client, so they hold a QPointer to notice its end and their own
 * share of rest_.
 */
#include "platform/firebase/firestore/firestore.h"

#include "platform/async/clock.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "platform/files/owner_only.h"
#include "platform/firebase/firestore/cache_lock.h"
#include "platform/firebase/firestore/cache_opening.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/listen_stream.h"
#include "platform/firebase/firestore/local_cache.h"
#include "platform/firebase/firestore/outbox_rules.h"
#include "platform/firebase/firestore/query_matcher.h"
#include "platform/firebase/firestore/snapshot_listener.h"
#include "platform/firebase/firestore/transaction.h"
#include "platform/firebase/firestore/write_apply.h"
#include "platform/firebase/firestore/write_batch.h"

#include <QCoroSignal>
#include <QDir>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtDebug>
#include <algorithm>
#include <set>

namespace merovin::firestore {

namespace {

// Raised in a call that resumes after its client was destroyed.
FirestoreError clientClosed()
{
    return FirestoreError(FirestoreErrorCode::cancelled, "The document store client was closed.");
}

Timestamp localNow(const Clock& clock)
{
    return Timestamp::fromMillis(clock.nowMs());
}

// Equalities on top-level text fields of the query's AND: they narrow a cache scan through its indexes.
std::vector<std::pair<std::string, std::string>> topLevelEqualities(const StructuredQuery& query)
{
    std::vector<std::pair<std::string, std::string>> equalities;
    if (!query.where) {
        return equalities;
    }
    // Only a top-level AND is taken apart. With a == "x" AND n > 3 the result is the pair (a, x);
    // an OR gives nothing, since narrowing by one branch would lose documents that match the
    // other. An empty result just means an unnarrowed scan.
    std::vector<const Filter*> conjuncts;
    if (query.where->kind == Filter::Kind::composite && query.where->compositeOperator == CompositeOperator::and_) {
        for (const auto& f : query.where->filters) {
            conjuncts.push_back(&f);
        }
    } else {
        conjuncts.push_back(&*query.where);
    }
    for (const Filter* f : conjuncts) {
        if (f->kind == Filter::Kind::field && f->fieldOperator == FieldOperator::equal && f->field.size() == 1 &&
            !f->field.isDocumentId() && f->value.isString()) {
            equalities.emplace_back(f->field.segments().front(), f->value.asString());
        }
    }
    return equalities;
}

// Tries the lock with a probe that lives only for this call. The folder has to exist first, as the
// lock file lies inside it, and a failed acquire counts as held.
bool lockHeldElsewhere(const QString& folder)
{
    CacheLock probe;
    makeOwnerOnlyFolders(folder);
    return !probe.acquire(QDir(folder).filePath(QStringLiteral("LOCK")));
}

} // namespace

// Without a user provider, batches are neither hidden nor held back by owner, and no token check
// is attached to a commit.
Firestore::Firestore(FirestoreSettings settings, IdTokenProvider tokens, QObject* parent)
    : Firestore(std::move(settings), std::move(tokens), UserIdProvider(), parent)
{
}

Firestore::Firestore(FirestoreSettings settings, IdTokenProvider tokens, UserIdProvider users, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), users_(std::move(users)),
      rest_(std::make_shared<FirestoreRest>(settings_, tokens))
{
    // Without a listen address there is no stream and listenStream() returns null. The token
    // provider was copied for rest_ above, so it can be moved here as its last use.
    if (!settings_.listenAddress.isEmpty()) {
        const std::string databaseName = "projects/" + database().project + "/databases/" + database().database;
        listen_ = std::make_unique<ListenStream>(settings_, std::move(tokens), databaseName, clock());
    }
}

Firestore::~Firestore()
{
    // Must come before this object goes: the worker posts its report with this client as the
    // context.
    if (opening_) {
        opening_->abandon(); // a running open is waited for, and closed
    }
    for (auto& listener : listeners_) {
        listener->cancel();
    }
    // Flushes waiting for the running one would otherwise wait for ever.
    flushRun_.complete();
    // False tells the calls waiting in openCacheAside() that the client is closing, and they throw
    // instead of going on to the cache.
    cacheOpened_.complete(false);
}

Clock& Firestore::clock() const
{
    return Clock::instance();
}

ListenStream* Firestore::listenStream() const
{
    return listen_ && !listen_->isUnavailable() ? listen_.get() : nullptr;
}

DocumentSnapshot Firestore::documentSnapshotFromListen(const ResourcePath& path, std::optional<Document> document)
{
    const std::string name = database().resourceName(path);
    // The server's own copy is stored before pending writes are laid over it. With 5 stored and an
    // increment of 1 pending, the view shows 6; if 6 were stored, the next read would add the
    // increment again and show 7.
    cache().storeDocument(name, document);
    bool pending = false;
    auto view = overlay(name, std::move(document), pending);
    return DocumentSnapshot(path, std::move(view), SnapshotMetadata{false, pending});
}

QuerySnapshot Firestore::querySnapshotFromListen(const QuerySpec& spec, std::vector<Document> documents)
{
    return querySnapshotFromServer(spec, spec.wireQuery(), std::move(documents));
}

// Returns the cache, opening it on first use. This may block the calling thread, which
// openCacheAside() avoids by having a worker do the open first. If the open fails, cache_ stays
// null, the error is thrown and the next call tries again.
LocalCache& Firestore::cache()
{
    if (!cache_) {
        if (opening_) {
            // Opening on a worker: wait for that open here rather than open a second cache.
            const std::shared_ptr<CacheOpening> opening = std::exchange(opening_, nullptr);
            // Posted rather than called, so waiting coroutines do not resume in the middle of this
            // function. It comes before adoptCache() so that they are resumed even when that
            // throws.
            QMetaObject::invokeMethod(
                this, [this] { cacheOpened_.complete(true); }, Qt::QueuedConnection);
            adoptCache(opening->take());
        } else {
            adoptCache(openCache(settings_.cacheFolder, settings_.uncachedFields));
        }
    }
    return *cache_;
}

// Waits without blocking until a worker has opened the cache. It returns at once when the cache is
// open or no folder is set. A normal return does not promise a usable cache: after a failed open,
// the next cache() call raises the error.
QCoro::Task<> Firestore::openCacheAside()
{
    if (cache_ || settings_.cacheFolder.isEmpty()) {
        co_return;
    }
    const QPointer self(this);
    // Callers that arrive while an open is under way share it.
    if (!opening_) {
        opening_ =
            CacheOpening::start(settings_.cacheFolder, settings_.uncachedFields, this, [this] { cacheOpenReported(); });
    }
    // A copy, since the member goes away with the client while this coroutine may still be
    // suspended.
    const Completion<bool> opened = cacheOpened_;
    const bool open = co_await opened.wait();
    if (!open || !self) {
        throw clientClosed();
    }
}

// Runs on the client's thread when the worker's report arrives. If cache() took the result in the
// meantime, opening_ is null and there is nothing left to adopt.
void Firestore::cacheOpenReported()
{
    // A failed open stays for the next use of the cache, which raises its error.
    if (opening_ && opening_->isReady() && !opening_->failed()) {
        adoptCache(std::exchange(opening_, nullptr)->take());
    }
    cacheOpened_.complete(true);
}

void Firestore::adoptCache(OpenedCache opened)
{
    // Thrown before any member is changed, so a failed open leaves the client as it was.
    if (opened.error) {
        std::rethrow_exception(opened.error);
    }
    if (opened.heldElsewhere) {
        qWarning("the document cache is in use by another process; this run keeps its cache in memory");
    }
    if (!opened.openFailure.empty()) {
        qWarning("the document cache could not be opened (%s); this run keeps its cache in memory",
                 opened.openFailure.c_str());
    }
    // lock_ stays null when another process holds the folder; clearPersistence() relies on this to
    // refuse.
    lock_ = std::move(opened.lock);
    cache_ = std::move(opened.cache);
    // Batches left by an earlier run are sent after the retry delay, or sooner if something else
    // starts a flush.
    if (!cache_->pendingBatches().empty()) {
        scheduleOutboxRetry();
    }
}

DocumentReference Firestore::doc(const std::string& path)
{
    auto parsed = ResourcePath::tryParse(path);
    // "rooms/r1" names a document; "rooms" is a collection and is refused.
    if (!parsed || !parsed->isDocument()) {
        throw FirestoreError("invalid-argument", "Not a document path: " + path);
    }
    return DocumentReference(this, *std::move(parsed));
}

CollectionReference Firestore::collection(const std::string& path)
{
    auto parsed = ResourcePath::tryParse(path);
    if (!parsed || !parsed->isCollection()) {
        throw FirestoreError("invalid-argument", "Not a collection path: " + path);
    }
    return CollectionReference(this, *std::move(parsed));
}

WriteBatch Firestore::batch()
{
    return WriteBatch(this);
}

std::string Firestore::newDocumentId()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    for (int i = 0; i < 20; ++i) {
        // The array also holds a terminating null at index 62; bounded(62) yields 0 to 61, so it
        // is never drawn. Nothing checks that the id is unused: uniqueness rests on the 62^20
        // possible values.
        id += kAlphabet[QRandomGenerator::system()->bounded(62)];
    }
    return id;
}

// Applies the visible queued writes for one document to `base`, in outbox order, and returns what
// the user should see, or nullopt when the document does not exist in that view. `pending` is only
// ever set to true, so the caller must start it at false.
std::optional<Document> Firestore::overlay(const std::string& name, std::optional<Document> base, bool& pending)
{
    for (const auto& batch : cache().pendingBatches()) {
        if (!isVisible(batch)) {
            continue;
        }
        for (const auto& write : batch.writes) {
            // The precondition is tested against the result so far, not the stored document. If
            // one batch creates a document and the next updates it on condition that it exists,
            // both apply; the update alone on a missing document is skipped and leaves `pending`
            // unchanged.
            if (write.documentName() != name || !preconditionHolds(write.currentDocument, base)) {
                continue;
            }
            pending = true;
            auto outcome = applyWrite(base ? std::optional(base->fields) : std::nullopt, write, localNow(clock()));
            // No fields means that the write deleted the document; a later write in the queue may
            // create it again.
            if (!outcome.fields) {
                base.reset();
            } else if (base) {
                base->fields = std::move(*outcome.fields);
            } else {
                // A document that exists only in the outbox has no server times yet.
                base = Document{name, std::move(*outcome.fields), std::nullopt, std::nullopt};
            }
        }
    }
    return base;
}

// A cache entry without a document means known to be missing and gives a snapshot of a missing
// document. No entry at all means unknown, which gives nullopt under `requireKnown` unless a
// queued write applies.
std::optional<DocumentSnapshot> Firestore::localDocumentSnapshot(const ResourcePath& path, bool fromCache,
                                                                 bool requireKnown)
{
    const std::string name = database().resourceName(path);
    const auto cached = cache().document(name);
    bool pending = false;
    auto view = overlay(name, cached ? cached->document : std::nullopt, pending);
    if (requireKnown && !cached && !pending) {
        return std::nullopt;
    }
    return DocumentSnapshot(path, std::move(view), SnapshotMetadata{fromCache, pending});
}

// Asks the server first unless `source` is cache, and falls back to the cache only when offline.
// Pending writes are laid over either answer, except for serverNoStore.
QCoro::Task<DocumentSnapshot> Firestore::getDocument(ResourcePath path, Source source)
{
    const QPointer self(this);
    if (source == Source::cache) {
        QCoro::Task<> opening = openCacheAside();
        co_await std::move(opening);
    } else {
        try {
            const std::string name = database().resourceName(path);
            // This share keeps the REST object alive during the await even if the client is
            // destroyed.
            const auto rest = rest_;
            auto document = co_await rest->getDocument(path);
            if (!self) {
                throw clientClosed();
            }
            // The bare server answer: it is not stored, and no pending write is laid over it.
            if (source == Source::serverNoStore) {
                co_return DocumentSnapshot(path, std::move(document), SnapshotMetadata{false, false});
            }
            cache().storeDocument(name, document);
            if (!cache().pendingBatches().empty()) {
                startFlush(); // the server answers again: send what waits
            }
            bool pending = false;
            auto view = overlay(name, std::move(document), pending);
            co_return DocumentSnapshot(path, std::move(view), SnapshotMetadata{false, pending});
        } catch (const FirestoreError& error) {
            // Checked before the error is judged, because the fallback below needs the client's
            // cache.
            if (!self) {
                throw clientClosed();
            }
            // Only an offline error may fall through to the cache. Any other one, such as a denied
            // permission, is rethrown rather than covered by an old copy.
            if (source == Source::server || source == Source::serverNoStore || !error.isOffline()) {
                throw;
            }
        }
    }
    auto snapshot = localDocumentSnapshot(path, true, true);
    if (!snapshot) {
        if (source == Source::cache) {
            throw FirestoreError(FirestoreErrorCode::unavailable,
                                 "Failed to get document from cache. (However, this document may "
                                 "exist on the server. Run again without setting source to CACHE "
                                 "to attempt to retrieve the document from the server.)");
        }
        throw FirestoreError(FirestoreErrorCode::unavailable, "Failed to get document because the client is offline.");
    }
    co_return *std::move(snapshot);
}

QCoro::Task<std::vector<DocumentSnapshot>> Firestore::getDocuments(std::vector<ResourcePath> paths, Source source)
{
    const QPointer self(this);
    std::vector<DocumentSnapshot> snapshots;
    if (paths.empty()) {
        co_return snapshots;
    }
    if (source == Source::cache) {
        QCoro::Task<> opening = openCacheAside();
        co_await std::move(opening);
    } else {
        try {
            std::vector<std::string> names;
            for (const auto& path : paths) {
                names.push_back(database().resourceName(path));
            }
            const auto rest = rest_;
            const auto found = co_await rest->batchGet(names);
            if (!self) {
                throw clientClosed();
            }
            // Answers are matched to paths by position, so batchGet() has to answer in the order
            // of `names`.
            for (std::size_t i = 0; i < found.size() && i < paths.size(); ++i) {
                if (source == Source::serverNoStore) {
                    snapshots.emplace_back(paths[i], found[i].second, SnapshotMetadata{false, false});
                    continue;
                }
                cache().storeDocument(found[i].first, found[i].second);
                bool pending = false;
                auto view = overlay(found[i].first, found[i].second, pending);
                snapshots.emplace_back(paths[i], std::move(view), SnapshotMetadata{false, pending});
            }
            co_return snapshots;
        } catch (const FirestoreError& error) {
            if (!self) {
                throw clientClosed();
            }
            if (source == Source::server || source == Source::serverNoStore || !error.isOffline()) {
                throw;
            }
        }
    }
    // All or nothing: one document unknown to the cache fails the whole call.
    for (const auto& path : paths) {
        auto snapshot = localDocumentSnapshot(path, true, true);
        if (!snapshot) {
            throw FirestoreError(FirestoreErrorCode::unavailable,
                                 "Failed to get document because the client is offline.");
        }
        snapshots.push_back(*std::move(snapshot));
    }
    co_return snapshots;
}

// Evaluates a query in memory: lays queued writes over the candidates, then filters, orders and
// limits them. `candidates` may come from the server or the cache and must be without pending
// writes, which are applied here.
std::vector<Document> Firestore::runLocally(const QuerySpec& spec, const StructuredQuery& query,
                                            std::map<std::string, Document> candidates, bool& pending)
{
    const std::string parent = database().resourceName(spec.parent);
    const std::string prefix = parent + "/";
    const std::string collectionId = spec.query.from.empty() ? std::string() : spec.query.from.front().collectionId;
    // The documents directly in this collection that a visible queued write names, whether or not
    // they are among the candidates.
    std::set<std::string> touched;
    for (const auto& batch : cache().pendingBatches()) {
        if (!isVisible(batch)) {
            continue;
        }
        for (const auto& write : batch.writes) {
            const auto& name = write.documentName();
            if (LocalCache::parentAndCollection(name) == std::make_pair(parent, collectionId)) {
                touched.insert(name);
            }
        }
    }
    // A touched document is looked up even when it is no candidate, because the write may bring it
    // into the result. With a filter on done == false, a cached document with done true joins once
    // a queued write sets it to false.
    for (const auto& name : touched) {
        std::optional<Document> base;
        if (const auto it = candidates.find(name); it != candidates.end()) {
            base = it->second;
        } else if (const auto cached = cache().document(name)) {
            base = cached->document;
        }
        bool touchedThis = false;
        auto view = overlay(name, std::move(base), touchedThis);
        if (view) {
            candidates[name] = std::move(*view);
        } else {
            candidates.erase(name);
        }
    }
    const auto orders = effectiveOrderBy(query);
    std::vector<Document> matched;
    for (auto& [name, document] : candidates) {
        if (query.where && !matchesFilter(document, *query.where)) {
            continue;
        }
        // As on the server, a document that lacks a field used for ordering is not part of the
        // result.
        if (!hasOrderFields(document, orders)) {
            continue;
        }
        // Set only for documents that end up matching; one that a queued write moved out of the
        // result leaves the flag alone.
        if (touched.count(name)) {
            pending = true;
        }
        matched.push_back(std::move(document));
    }
    auto results = orderAndLimit(query, std::move(matched));
    // Turned round after the limit is applied. If the wire query sorts 1, 2, 3, 4 descending with
    // a limit of 2, it keeps 4, 3, and the caller gets 3, 4.
    if (spec.limitToLast) {
        std::reverse(results.begin(), results.end());
    }
    return results;
}

std::optional<QuerySnapshot> Firestore::localQuerySnapshot(const QuerySpec& spec, bool fromCache, bool requireKnown)
{
    const std::string parent = database().resourceName(spec.parent);
    const std::string collectionId = spec.query.from.empty() ? std::string() : spec.query.from.front().collectionId;
    bool pending = false;
    const StructuredQuery query = spec.wireQuery();
    const auto equalities = topLevelEqualities(query);
    std::map<std::string, Document> candidates;
    for (const Document* document : cache().candidates(parent, collectionId, equalities)) {
        // Cached documents that fail the filter need not be copied: runLocally() fetches those
        // with a queued write from the cache again.
        if (!query.where || matchesFilter(*document, *query.where)) {
            candidates.emplace(document->name, *document);
        }
    }
    auto documents = runLocally(spec, query, std::move(candidates), pending);
    // Without a sync mark the cache cannot tell an empty result from one that was never fetched. A
    // matching queued write is enough to answer anyway.
    if (requireKnown && !pending && !cache().isQuerySynced(spec.key())) {
        return std::nullopt;
    }
    QuerySnapshot snapshot;
    snapshot.metadata = SnapshotMetadata{fromCache, pending};
    for (auto& document : documents) {
        auto path = database().pathOf(document.name).value_or(ResourcePath());
        snapshot.docs.emplace_back(std::move(path), std::move(document), SnapshotMetadata{fromCache, pending});
    }
    return snapshot;
}

// Takes a server result into the cache and returns the view with queued writes applied.
QuerySnapshot Firestore::querySnapshotFromServer(const QuerySpec& spec, const StructuredQuery& query,
                                                 std::vector<Document> documents)
{
    cache().storeDocuments(documents);
    const std::string parent = database().resourceName(spec.parent);
    // Only a query without limit, cursor or offset shows that a missing document no longer
    // matches. With a limit of 10, the eleventh match is absent but still valid.
    if (!query.limit && !query.startAt && !query.endAt && query.offset == 0 && !query.from.empty()) {
        // Cached documents the server no longer counts in are stale: forget them.
        std::set<std::string> returned;
        for (const auto& d : documents) {
            returned.insert(d.name);
        }
        // Names are collected first and changed afterwards, because the loop walks pointers into
        // the cache that storeDocument() could disturb.
        std::vector<std::string> stale;
        for (const Document* document :
             cache().candidates(parent, query.from.front().collectionId, topLevelEqualities(query))) {
            if (!returned.count(document->name) && matchesQuery(parent, query, *document)) {
                stale.push_back(document->name);
            }
        }
        for (const auto& name : stale) {
            cache().storeDocument(name, std::nullopt);
        }
    }
    // From now on an empty local result for this query counts as known, which knownOrFail and
    // `requireKnown` depend on.
    cache().markQuerySynced(spec.key());
    std::map<std::string, Document> candidates;
    for (auto& d : documents) {
        candidates.emplace(d.name, std::move(d));
    }
    bool pending = false;
    auto results = runLocally(spec, query, std::move(candidates), pending);
    QuerySnapshot snapshot;
    snapshot.metadata = SnapshotMetadata{false, pending};
    for (auto& document : results) {
        auto path = database().pathOf(document.name).value_or(ResourcePath());
        snapshot.docs.emplace_back(std::move(path), std::move(document), snapshot.metadata);
    }
    return snapshot;
}

// Like getDocument(), but a cache read of a query that was never synced gives whatever matches
// locally, perhaps nothing, instead of an error.
QCoro::Task<QuerySnapshot> Firestore::getQuery(QuerySpec spec, Source source)
{
    const QPointer self(this);
    if (auto problem = validateQuery(spec.query)) {
        throw FirestoreError("invalid-argument", *problem);
    }
    if (spec.limitToLast && spec.query.orderBy.empty()) {
        throw FirestoreError("invalid-argument", "limitToLast needs at least one orderBy clause.");
    }
    if (source == Source::serverNoStore) {
        throw FirestoreError("invalid-argument", "Queries cannot be read without the local cache.");
    }
    if (source == Source::cache) {
        QCoro::Task<> opening = openCacheAside();
        co_await std::move(opening);
    } else {
        try {
            const auto rest = rest_;
            const StructuredQuery query = spec.wireQuery();
            auto documents = co_await rest->runQuery(spec.parent, query);
            if (!self) {
                throw clientClosed();
            }
            auto snapshot = querySnapshotFromServer(spec, query, std::move(documents));
            if (!cache().pendingBatches().empty()) {
                startFlush();
            }
            co_return snapshot;
        } catch (const FirestoreError& error) {
            if (!self) {
                throw clientClosed();
            }
            if (source == Source::server || source == Source::serverNoStore || !error.isOffline()) {
                throw;
            }
            // An offline knownOrFail read still succeeds with an empty result if the query was
            // synced before, or with any local match; it fails when the result is empty and
            // nothing shows that this is true.
            if (source == Source::knownOrFail && localQuerySnapshot(spec, true, false)->empty() &&
                !cache().isQuerySynced(spec.key())) {
                throw;
            }
        }
    }
    // With `requireKnown` false the optional always holds a value, so it can be dereferenced.
    co_return *localQuerySnapshot(spec, true, false);
}

// Counted by the server alone: there is no offline fallback, and queued writes are not included.
QCoro::Task<int64_t> Firestore::count(QuerySpec spec)
{
    if (auto problem = validateQuery(spec.query)) {
        throw FirestoreError("invalid-argument", *problem);
    }
    const auto rest = rest_;
    co_return co_await rest->runCount(spec.parent, spec.wireQuery());
}

// Queues the writes as one batch and waits for a flush. The task also ends normally when the
// server cannot be reached: the batch then stays queued and is retried later. It throws when the
// server finally refuses the batch.
QCoro::Task<> Firestore::commit(std::vector<Write> writes)
{
    if (writes.empty()) {
        co_return;
    }
    // Left empty when nobody is signed in; nextSendable() gives such batches to the next user who
    // is.
    std::optional<std::string> owner;
    if (users_) {
        if (std::string user = users_(); !user.empty()) {
            owner = std::move(user);
        }
    }
    // Queued before anything is sent, and announced at once so that views can show the write while
    // it is on its way.
    const int64_t id = cache().appendOutbox(writes, owner);
    emit localWritesChanged();
    const QPointer self(this);
    // The outbox is sent in the application's scope: a caller that goes ends only its own wait.
    auto flush = [self] { return self->flushOutbox(); };
    QCoro::Task<> flushing = TaskScope::application().run(std::move(flush));
    co_await std::move(flushing);
    if (!self) {
        co_return; // the write stays in the outbox for the next run
    }
    // flushOutbox() leaves the refusal here under the batch id, since the flush that sent the
    // batch may have been started by another caller. The error is copied out before its entry is
    // erased.
    if (const auto it = refusedBatches_.find(id); it != refusedBatches_.end()) {
        const FirestoreError error = it->second;
        refusedBatches_.erase(it);
        throw error;
    }
}

namespace {

// Owns its arguments, so it can finish after both the transaction and the client are gone.
QCoro::Task<> rollbackQuietly(std::shared_ptr<FirestoreRest> rest, std::string transaction)
{
    try {
        co_await rest->rollback(std::move(transaction));
    } catch (const FirestoreError&) {
        // The server forgets an unfinished transaction by itself.
    }
}

} // namespace

// Runs the body and commits its writes directly, bypassing the outbox, so a transaction needs the
// server. Each attempt starts with a fresh Transaction and calls the body again; the body must
// therefore be repeatable.
QCoro::Task<> Firestore::runTransaction(TransactionBody body, int maxAttempts)
{
    const QPointer self(this);
    const auto rest = rest_;
    for (int attempt = 1;; ++attempt) {
        Transaction transaction(this, rest);
        std::exception_ptr failure;
        bool commitSent = false;
        try {
            co_await body(transaction);
            commitSent = true;
            // A body that read nothing commits its writes as one batch.
            const CommitResult result = co_await rest->commit(transaction.writes(), {}, transaction.id());
            if (!self) {
                throw clientClosed();
            }
            storeCommitted(transaction.writes(), result);
            std::vector<ResourcePath> written;
            addWrittenPaths(transaction.writes(), written);
            emit localWritesChanged();
            emit writesAcknowledged(written);
            co_return;
        } catch (...) {
            failure = std::current_exception();
        }
        bool aborted = false;
        try {
            std::rethrow_exception(failure);
        } catch (const FirestoreError& error) {
            // Only an abort answered to the commit is retried; the same code thrown by the body
            // ends the transaction. With maxAttempts 5, a fifth abort is passed to the caller.
            aborted = commitSent && error.code() == "aborted";
        } catch (...) {
        }
        // A transaction that has an id but never reached its commit is rolled back in the
        // background, so the caller gets the error without waiting for it.
        if (!commitSent && !transaction.id().empty()) {
            const std::string id = transaction.id();
            TaskScope::application().start([rest, id] { return rollbackQuietly(rest, id); });
        }
        if (!aborted || attempt >= maxAttempts) {
            std::rethrow_exception(failure);
        }
    }
}

// Brings the cache up to date after an accepted commit without reading again, by replaying each
// write on the cached copy. Entries of `result` belong to writes by index.
void Firestore::storeCommitted(const std::vector<Write>& writes, const CommitResult& result)
{
    const Timestamp commitTime = result.commitTime.value_or(localNow(clock()));
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const Write& write = writes[i];
        const std::string& name = write.documentName();
        if (write.kind == Write::Kind::delete_) {
            cache().storeDocument(name, std::nullopt);
            continue;
        }
        const auto cached = cache().document(name);
        std::optional<Document> base = cached ? cached->document : std::nullopt;
        auto outcome = applyWrite(base ? std::optional(base->fields) : std::nullopt, write, commitTime);
        if (!outcome.fields) {
            continue;
        }
        // The server's values of transforms replace the local estimate; array transforms answer null,
        // so their locally applied result stands.
        if (i < result.transformResults.size()) {
            const auto& serverValues = result.transformResults[i];
            for (std::size_t t = 0; t < write.transforms.size() && t < serverValues.size(); ++t) {
                const auto kind = write.transforms[t].kind;
                const bool arrayTransform =
                    kind == FieldTransform::Kind::arrayUnion || kind == FieldTransform::Kind::arrayRemove;
                if (arrayTransform && serverValues[t].isNull()) {
                    continue;
                }
                setField(*outcome.fields, write.transforms[t].path, serverValues[t]);
            }
        }
        // An existing document keeps its creation time; the update time is the server's for this
        // write, or the commit time when it gave none.
        Document document{name, std::move(*outcome.fields), base ? base->createTime : std::optional(commitTime),
                          i < result.updateTimes.size() && result.updateTimes[i] ? result.updateTimes[i]
                                                                                 : std::optional(commitTime)};
        if (!cached) {
            // Unknown before: only a full replace tells us the whole document.
            if (write.updateMask) {
                continue;
            }
        }
        cache().storeDocument(name, document);
    }
}

void Firestore::addWrittenPaths(const std::vector<Write>& writes, std::vector<ResourcePath>& paths) const
{
    for (const Write& write : writes) {
        if (auto path = database().pathOf(write.documentName())) {
            paths.push_back(*std::move(path));
        }
    }
}

// Sends the queued write batches one at a time, oldest first, until none is sendable or one has to
// wait. There is one run at a time; a second caller waits for it, and since the loop asks for the
// next batch after each send, the run also picks up batches queued meanwhile.
QCoro::Task<> Firestore::flushOutbox()
{
    const QPointer self(this);
    if (flushing_) {
        // Copied, because the client and its member may be gone when the wait ends.
        auto running = flushRun_;
        co_await running.wait();
        co_return;
    }
    flushing_ = true;
    // Each run needs a fresh completion; the previous one is already complete and would let
    // waiters through at once.
    flushRun_ = Completion<void>();
    bool delivered = false;
    std::vector<ResourcePath> written;
    // However the run ends (also by an error of the cache), the next flush may start and waiters resume.
    const auto finish = qScopeGuard([self, run = flushRun_, &delivered, &written]() mutable {
        if (!self) {
            run.complete();
            return;
        }
        // Waiters resume last, when flushing_ is cleared and the signals are out, so that one of
        // them can start a new flush straight away.
        const auto resumeWaiters = qScopeGuard([&run] { run.complete(); });
        self->flushing_ = false;
        if (delivered) {
            emit self->writesAcknowledged(written);
        }
        emit self->outboxFlushFinished();
    });
    const auto rest = rest_;
    while (const auto next = nextSendable(false)) {
        const PendingBatch batch = *next;
        // The signed-in user may change between choosing the batch and sending it, so the owner is
        // compared again with the token actually used.
        TokenCheck byOwner;
        if (users_) {
            // Checked on the token in hand: only the owner's own token carries the batch.
            byOwner = [owner = batch.owner](const std::string& token) { return tokenUserId(token) == owner; };
        }
        try {
            const CommitResult result = co_await rest->commit(batch.writes, byOwner);
            if (!self) {
                co_return;
            }
            // Out of the outbox first: should storing fail, the server's copy is never sent twice.
            cache().removeOutbox(batch.id);
            delivered = true;
            addWrittenPaths(batch.writes, written);
            storeCommitted(batch.writes, result);
        } catch (const FirestoreError& error) {
            if (!self) {
                co_return;
            }
            // Any error that is not final ends the run with the batch still queued, so later
            // writes cannot overtake it. A final refusal drops this batch and the loop goes on to
            // the next.
            if (!isFinalRefusal(error)) {
                scheduleOutboxRetry(); // kept, in order; a sign-in also starts the next flush
                break;
            }
            QStringList documents;
            for (const auto& write : batch.writes) {
                const auto path = database().pathOf(write.documentName());
                documents << QString::fromStdString(path ? path->text() : write.documentName());
            }
            qCWarning(lcOutbox).noquote()
                << "a queued write of user" << QString::fromStdString(batch.owner.value_or("(none)"))
                << "was refused by the server and dropped:" << QString::fromStdString(error.code())
                << QString::fromStdString(error.message()) << "- documents:" << documents.join(", ");
            // Recorded before the batch is removed, for the commit() call waiting on this id. The
            // signal then lets views drop the write.
            refusedBatches_.emplace(batch.id, error);
            cache().removeOutbox(batch.id);
            emit localWritesChanged();
        }
    }
    // Relays go on their own run, so that no commit waits for another service.
    startRelayRun();
}

void Firestore::startRelayRun()
{
    // However many requests arrive during a run, they lead to one more run after it.
    if (relaying_) {
        relayAgain_ = true;
        return;
    }
    const QPointer self(this);
    TaskScope::application().start([self] { return deliverRelays(self); });
}

// Takes the client as a QPointer instead of using `this`, since a relay can take longer than the
// client lives. Relays are sent one at a time in outbox order.
QCoro::Task<> Firestore::deliverRelays(QPointer<Firestore> self)
{
    if (!self) {
        co_return;
    }
    self->relaying_ = true;
    self->relayAgain_ = false;
    // Runs on every way out. The flag is cleared first, as startRelayRun() would otherwise only
    // note another request.
    const auto finish = qScopeGuard([self] {
        if (self) {
            self->relaying_ = false;
            if (self->relayAgain_) {
                self->startRelayRun();
            }
        }
    });
    while (const auto next = self->nextSendable(true)) {
        const PendingBatch batch = *next;
        QCoro::Task<RelayDelivery> delivering = self->deliverRelay(*batch.relay);
        const RelayDelivery delivery = co_await std::move(delivering);
        if (!self) {
            co_return;
        }
        // The relay stays queued. The retry timer starts a flush, and the end of that flush starts
        // the next relay run.
        if (delivery == RelayDelivery::later) {
            self->scheduleOutboxRetry(); // in order: the relays after it wait too
            co_return;
        }
        if (delivery == RelayDelivery::refused) {
            qCWarning(lcOutbox).noquote()
                << "a queued request of user" << QString::fromStdString(batch.owner.value_or("(none)"))
                << "was refused by its service and dropped:" << QString::fromStdString(batch.relay->kind);
        }
        // Reached for delivered and refused relays alike, so a refused one does not block those
        // behind it.
        self->cache().removeOutbox(batch.id);
    }
}

// Finds the oldest batch that may be sent now, either a relay or a plain write batch as `relays`
// says. Batches of other users are passed over and stay queued until their owner signs in.
std::optional<PendingBatch> Firestore::nextSendable(bool relays)
{
    const auto& pending = cache().pendingBatches();
    if (!users_) {
        for (const auto& batch : pending) {
            if (batch.relay.has_value() == relays) {
                return batch;
            }
        }
        return std::nullopt;
    }
    const std::string user = users_();
    if (user.empty()) {
        return std::nullopt; // waits for a sign-in
    }
    // Writes queued while nobody was signed in, or by a version that recorded no owners.
    if (const std::size_t adopted = cache().adoptOutbox(user); adopted > 0) {
        qCInfo(lcOutbox).noquote() << adopted << "queued writes without an owner are now sent as user"
                                   << QString::fromStdString(user);
    }
    for (const auto& batch : pending) {
        if (batch.owner == user && batch.relay.has_value() == relays) {
            return batch;
        }
    }
    return std::nullopt;
}

// Hands one relay to the sender registered for its kind. A missing sender or a std::exception from
// it gives `later`, so neither loses the request.
QCoro::Task<RelayDelivery> Firestore::deliverRelay(OutboxRelay relay)
{
    const auto sender = relaySenders_.find(relay.kind);
    if (sender == relaySenders_.end()) {
        co_return RelayDelivery::later; // its sender registers later in the run
    }
    // A copy, because setRelaySender() may replace the registered one while this call is
    // suspended.
    const RelaySender send = sender->second;
    try {
        QCoro::Task<RelayDelivery> sending = send(std::move(relay.payload));
        const RelayDelivery delivery = co_await std::move(sending);
        co_return delivery;
    } catch (const std::exception&) {
        qCDebug(lcOutbox) << "a queued request waits: its sender failed";
    }
    co_return RelayDelivery::later;
}

void Firestore::setRelaySender(const std::string& kind, RelaySender sender)
{
    relaySenders_[kind] = std::move(sender);
    const auto& pending = cache().pendingBatches();
    // Relays of this kind may have been put off for want of a sender, so they are tried again now
    // instead of at the next retry.
    if (std::any_of(pending.begin(), pending.end(),
                    [&kind](const PendingBatch& b) { return b.relay && b.relay->kind == kind; })) {
        startRelayRun();
    }
}

// Returns without waiting for delivery; the relay is in the outbox before the run starts, so that
// run can find it.
void Firestore::enqueueRelay(OutboxRelay relay)
{
    std::optional<std::string> owner;
    if (users_) {
        if (std::string user = users_(); !user.empty()) {
            owner = std::move(user);
        }
    }
    cache().appendRelay(relay, owner);
    startRelayRun();
}

// Decides whether a queued batch shows in local views. A batch owned by u1 disappears while u2 or
// nobody is signed in, but stays in the outbox; one without an owner is visible to everyone.
bool Firestore::isVisible(const PendingBatch& batch) const
{
    if (!users_ || !batch.owner) {
        return true;
    }
    return *batch.owner == users_();
}

void Firestore::userChanged()
{
    if (listen_) {
        listen_->reconnect(); // the stream reads with the caller's rights: the new user's from now on
    }
    if (!cache_) {
        return; // opening the cache schedules the first flush
    }
    // The visible batches depend on the user, so local views change even though the outbox did
    // not.
    emit localWritesChanged();
    if (!cache_->pendingBatches().empty()) {
        TaskScope::application().start([this] { return flushAfterRunning(); });
    }
}

void Firestore::startFlush()
{
    TaskScope::application().start([this] { return flushOutbox(); });
}

// Unlike flushOutbox(), which settles for a run already under way, this makes sure that a flush
// starts or is joined after that run has ended.
QCoro::Task<> Firestore::flushAfterRunning()
{
    const QPointer self(this);
    if (flushing_) {
        // The running flush may have stopped at the previous user: a new one follows it.
        auto running = flushRun_;
        co_await running.wait();
        if (!self) {
            co_return;
        }
    }
    co_await flushOutbox();
}

void Firestore::scheduleOutboxRetry()
{
    // A running timer is left alone, so repeated failures do not push the retry back. With a delay
    // of 10 s, failures at 0 s and 3 s still lead to a retry at 10 s.
    if (retryTimer_.isActive()) {
        return;
    }
    QPointer<Firestore> self(this);
    retryTimer_ = clock().singleShot(settings_.outboxRetryMs, [self] {
        if (self) {
            self->startFlush();
        }
    });
}

void Firestore::dropUncachedFields()
{
    cache().dropUncachedFields();
}

std::size_t Firestore::pendingWriteCount()
{
    // Counts batches, not single writes: a batch of three writes counts as one. Relays and batches
    // of other users are included.
    return cache().pendingBatches().size();
}

QCoro::Task<> Firestore::clearPersistence()
{
    if (opening_) {
        // Finishes the open under way first, so that lock_ can be judged below; probing the lock
        // now would find it held and blame another process.
        cache(); // the lock the open under way holds is this process's own
    }
    // Not opened yet: ask the lock; opened without it: another process had it.
    if (!settings_.cacheFolder.isEmpty() && (cache_ ? !lock_ : lockHeldElsewhere(settings_.cacheFolder))) {
        throw FirestoreError(FirestoreErrorCode::failedPrecondition, "The local cache is being used by another process "
                                                                     "(errno = 32); it was not cleared.");
    }
    cache().clearDocuments();
    co_return;
}

ListenerRegistration Firestore::addListener(std::shared_ptr<SnapshotListener> listener)
{
    listeners_.push_back(listener);
    listener->start();
    // The registration does not keep the listener alive: the client's list owns it, and cancelling
    // after the listener is gone does nothing.
    std::weak_ptr<SnapshotListener> weak = listener;
    QPointer<Firestore> self(this);
    return ListenerRegistration([self, weak] {
        // Holding it here keeps the listener alive while removeListener() drops the list's share.
        if (auto l = weak.lock()) {
            l->cancel();
            if (self) {
                self->removeListener(l.get());
            }
        }
    });
}

void Firestore::removeListener(SnapshotListener* listener)
{
    std::erase_if(listeners_, [&](const std::shared_ptr<SnapshotListener>& l) { return l.get() == listener; });
}

ListenerRegistration Firestore::listen(ResourcePath path, ListenOptions options, DocumentCallback onSnapshot,
                                       ErrorCallback onError)
{
    return addListener(
        SnapshotListener::forDocument(this, std::move(path), options, std::move(onSnapshot), std::move(onError)));
}

ListenerRegistration Firestore::listen(QuerySpec spec, ListenOptions options, QueryCallback onSnapshot,
                                       ErrorCallback onError)
{
    return addListener(
        SnapshotListener::forQuery(this, std::move(spec), options, std::move(onSnapshot), std::move(onError)));
}

} // namespace merovin::firestore
