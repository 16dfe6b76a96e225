#pragma once

#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/listen_stream.h"

#include <QMetaObject>
#include <QPointer>
#include <memory>
#include <optional>

namespace merovin::firestore {

// One listener on a document or a query: a first snapshot from the cache when it knows the target, then
// the server's; again at once after this client's writes that can reach the target, and whenever the
// client's Listen stream reports the target changed (without a stream: after each poll interval); a
// snapshot is delivered when the documents change (or, when asked for, when only the metadata changes). An error other than an unreachable
// server ends the listener. Its fetches are its own: cancel() aborts the one under way, whoever started the
// listener.
class SnapshotListener : public std::enable_shared_from_this<SnapshotListener>, public ListenTargetSink {
public:
    static std::shared_ptr<SnapshotListener> forDocument(Firestore* db, ResourcePath path, ListenOptions options,
                                                         Firestore::DocumentCallback onSnapshot,
                                                         Firestore::ErrorCallback onError);
    static std::shared_ptr<SnapshotListener> forQuery(Firestore* db, QuerySpec spec, ListenOptions options,
                                                      Firestore::QueryCallback onSnapshot,
                                                      Firestore::ErrorCallback onError);
    ~SnapshotListener() override;

    void start();
    void cancel();
    bool isCancelled() const { return cancelled_; }

    void listenSnapshot(const ListenTargetState& state) override;
    void listenFailed(const FirestoreError& error) override;
    void listenOffline() override;
    void listenUnavailable() override;

private:
    SnapshotListener() = default;

    void startPolling();
    ListenTarget listenTarget() const;
    void startFetch();
    QCoro::Task<> fetchServer();
    // The cache's view with this client's pending writes; requireKnown: nothing when the cache does not
    // know the target.
    void deliverLocal(bool fromCache, bool requireKnown);
    // Hands the snapshot on unless it repeats the last one.
    template <typename Snapshot, typename Callback>
    void deliver(std::optional<Snapshot>& last, const Snapshot& snapshot, const Callback& callback);
    void fail(const FirestoreError& error);
    bool lastFromCache() const;
    // Whether a write of one of these documents can change what this listener sees.
    bool reachedBy(const std::vector<ResourcePath>& documents) const;

    QPointer<Firestore> db_;
    bool isQuery_ = false;
    ResourcePath path_;
    QuerySpec spec_;
    ListenOptions options_;
    Firestore::DocumentCallback onDocument_;
    Firestore::QueryCallback onQuery_;
    Firestore::ErrorCallback onError_;

    std::optional<DocumentSnapshot> lastDocument_;
    std::optional<QuerySnapshot> lastQuery_;
    bool cancelled_ = false;
    bool fetching_ = false;
    bool fetchAgain_ = false;
    TimerHandle poll_;
    int listenTargetId_ = 0; // 0: not on the stream
    QMetaObject::Connection onLocalWrites_;
    QMetaObject::Connection onAcknowledged_;
    TaskScope fetches_{QStringLiteral("SnapshotListener")};
};

} // namespace merovin::firestore
