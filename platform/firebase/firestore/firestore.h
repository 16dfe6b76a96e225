#pragma once

#include "platform/async/clock.h"
#include "platform/async/completion.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/firestore_rest.h"
#include "platform/firebase/firestore/firestore_settings.h"
#include "platform/firebase/firestore/listener_registration.h"
#include "platform/firebase/firestore/outbox_relay.h"
#include "platform/firebase/firestore/query_spec.h"
#include "platform/firebase/firestore/write.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace merovin::firestore {

class CacheLock;
class CacheOpening;
class CollectionReference;
class DocumentReference;
class ListenStream;
class LocalCache;
struct OpenedCache;
struct PendingBatch;
class WriteBatch;
class SnapshotListener;
class Transaction;

// The document store client: reads through the server with the local cache as fallback, writes through
// the outbox (kept until the server has them), and listeners that poll. Lives on the UI thread. A read
// from the cache alone opens the cache on a pool thread; any other use opens it (or waits for that open).
// Given the signed-in user's uid, each queued write belongs to the user who made it and goes out only
// with that user's token; without it the client knows no users and sends every write with the token.
class Firestore : public QObject {
    Q_OBJECT

public:
    using DocumentCallback = std::function<void(const DocumentSnapshot&)>;
    using QueryCallback = std::function<void(const QuerySnapshot&)>;
    using ErrorCallback = std::function<void(const FirestoreError&)>;

    Firestore(FirestoreSettings settings, IdTokenProvider tokens, QObject* parent = nullptr);
    Firestore(FirestoreSettings settings, IdTokenProvider tokens, UserIdProvider users, QObject* parent = nullptr);
    ~Firestore() override;

    const FirestoreSettings& settings() const { return settings_; }
    const DatabaseId& database() const { return rest_->database(); }

    // Paths are slash-separated ("members/m1"); a path of the wrong kind throws invalid-argument.
    DocumentReference doc(const std::string& path);
    CollectionReference collection(const std::string& path);
    WriteBatch batch();

    QCoro::Task<DocumentSnapshot> getDocument(ResourcePath path, Source source = Source::default_);
    // Several documents in one request (batchGet), in the order asked.
    QCoro::Task<std::vector<DocumentSnapshot>> getDocuments(std::vector<ResourcePath> paths,
                                                            Source source = Source::default_);
    QCoro::Task<QuerySnapshot> getQuery(QuerySpec spec, Source source = Source::default_);
    // The count aggregation; asks the server.
    QCoro::Task<int64_t> count(QuerySpec spec);
    // Commits the writes atomically. Completes when the server has them, or once they wait in the outbox
    // (the server cannot be reached or take them now, or their user is not signed in); fails with the
    // server's error when it refuses them for good, and with the cache's when it cannot store them.
    QCoro::Task<> commit(std::vector<Write> writes);

    // Runs `body` inside a transaction and commits the writes it made there, all or none. When the server
    // aborts the commit because something the body read has changed since, the body runs again in a new
    // transaction, up to `maxAttempts` runs in all; then, and for any other failure, the failure is raised.
    // Needs the server: unreachable, it fails with unavailable (nothing is queued).
    using TransactionBody = std::function<QCoro::Task<>(Transaction&)>;
    QCoro::Task<> runTransaction(TransactionBody body, int maxAttempts = kTransactionAttempts);
    static constexpr int kTransactionAttempts = 5;

    // Requests for other services wait in the outbox beside the writes (see OutboxRelay). A relay belongs to
    // the signed-in user like a write; `enqueueRelay` stores it (durably when the cache persists) and starts
    // sending. Relays go out on a run of their own after each flush, so no commit waits for one; a relay that
    // gets `later` holds the relays after it until the next try.
    void setRelaySender(const std::string& kind, RelaySender sender);
    void enqueueRelay(OutboxRelay relay);

    ListenerRegistration listen(ResourcePath path, ListenOptions options, DocumentCallback onSnapshot,
                                ErrorCallback onError = {});
    ListenerRegistration listen(QuerySpec spec, ListenOptions options, QueryCallback onSnapshot,
                                ErrorCallback onError = {});

    // Sends the signed-in user's writes waiting in the outbox, in order (writes queued with nobody signed
    // in become that user's first). Stops at the first write the server does not take now; drops, and
    // logs under merovin.outbox, one it refuses for good. A failure of the local cache ends it with that
    // error. Either way outboxFlushFinished follows and the next flush may start. A batch the server
    // accepted leaves the outbox even when caching it fails.
    QCoro::Task<> flushOutbox();
    // The signed-in user changed: local views change with the writes they see, and that user's waiting
    // writes are sent.
    void userChanged();
    std::size_t pendingWriteCount();
    // Removes the settings' uncached fields from every cached document that still holds one (a cache an
    // older version wrote); opening the cache does the same.
    void dropUncachedFields();
    // Forgets the cached documents (never the outbox). Refuses with failed-precondition while another
    // process holds the cache.
    QCoro::Task<> clearPersistence();

    // A random 20-character id, as the service's client libraries make them.
    static std::string newDocumentId();

    // Listener plumbing (used by SnapshotListener).
    // nullopt when requireKnown and neither the cache nor a pending write knows the document / query.
    std::optional<DocumentSnapshot> localDocumentSnapshot(const ResourcePath& path, bool fromCache, bool requireKnown);
    std::optional<QuerySnapshot> localQuerySnapshot(const QuerySpec& spec, bool fromCache, bool requireKnown);
    Clock& clock() const;
    // The client's Listen stream; nullptr when listeners poll (no address, or the stream cannot be had).
    ListenStream* listenStream() const;
    // The server's view of a document or a query that the stream sent, stored like a server read's answer.
    DocumentSnapshot documentSnapshotFromListen(const ResourcePath& path, std::optional<Document> document);
    QuerySnapshot querySnapshotFromListen(const QuerySpec& spec, std::vector<Document> documents);

signals:
    // Local writes were added or dropped: local views may differ.
    void localWritesChanged();
    // The server acknowledged writes of these documents: listeners they can reach ask it again.
    void writesAcknowledged(const std::vector<merovin::firestore::ResourcePath>& documents);
    void outboxFlushFinished();

private:
    LocalCache& cache();
    // Starts opening the cache on a worker, unless it is open or opening, and waits for it; fails as a closed
    // client when the client went meanwhile.
    QCoro::Task<> openCacheAside();
    void cacheOpenReported();
    void adoptCache(OpenedCache opened);
    std::optional<Document> overlay(const std::string& name, std::optional<Document> base, bool& pending);
    // query: the wire form of the query, built once by the caller.
    std::vector<Document> runLocally(const QuerySpec& spec, const StructuredQuery& query,
                                     std::map<std::string, Document> candidates, bool& pending);
    QuerySnapshot querySnapshotFromServer(const QuerySpec& spec, const StructuredQuery& query,
                                          std::vector<Document> documents);
    void storeCommitted(const std::vector<Write>& writes, const CommitResult& result);
    // Appends the paths of the documents the writes name.
    void addWrittenPaths(const std::vector<Write>& writes, std::vector<ResourcePath>& paths) const;
    void scheduleOutboxRetry();
    // The signed-in user's next batch of writes, or with `relays` next relay; nullopt when none (or nobody
    // is signed in).
    std::optional<PendingBatch> nextSendable(bool relays);
    QCoro::Task<RelayDelivery> deliverRelay(OutboxRelay relay);
    // Hands the relays to their senders in order, one run at a time, beside the flushes of the writes.
    void startRelayRun();
    static QCoro::Task<> deliverRelays(QPointer<Firestore> self);
    // Local views show the pending writes of the signed-in user only.
    bool isVisible(const PendingBatch& batch) const;
    // Sends the outbox in the application's scope, whoever asks.
    void startFlush();
    QCoro::Task<> flushAfterRunning();
    void removeListener(SnapshotListener* listener);
    ListenerRegistration addListener(std::shared_ptr<SnapshotListener> listener);

    FirestoreSettings settings_;
    UserIdProvider users_;                // empty: the client knows no users
    std::shared_ptr<FirestoreRest> rest_; // shared with calls in flight
    std::unique_ptr<CacheLock> lock_;
    std::unique_ptr<LocalCache> cache_;
    std::shared_ptr<CacheOpening> opening_; // an open under way on a worker, not adopted yet
    Completion<bool> cacheOpened_;          // true: the open came back; false: the client went
    bool flushing_ = false;
    Completion<void> flushRun_; // ends when the running flush does
    TimerHandle retryTimer_;
    std::map<int64_t, FirestoreError> refusedBatches_;
    std::map<std::string, RelaySender> relaySenders_;
    bool relaying_ = false;
    bool relayAgain_ = false;
    std::vector<std::shared_ptr<SnapshotListener>> listeners_;
    std::unique_ptr<ListenStream> listen_; // nullptr: listeners poll
};

} // namespace merovin::firestore
