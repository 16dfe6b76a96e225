/*
 * Keeps one document or query target current and hands its snapshots to a callback. start()
 * connects the write signals, delivers the cache's view, then joins the Listen stream or, without
 * one, polls with its own fetches. Results from the stream, the fetches and local writes all meet
 * in deliver(), which drops repeats, while errors end in fail(), which cancels before it reports.
 * A callback may cancel the listener, so cancelled_ is tested again after steps that can run one.
 * A shared_ptr must own the object before start().
 */
#include "platform/firebase/firestore/snapshot_listener.h"

#include "platform/firebase/firestore/write_reach.h"

#include <QtDebug>
#include <algorithm>

namespace merovin::firestore {

namespace {

const SnapshotMetadata& metadataOf(const DocumentSnapshot& snapshot)
{
    return snapshot.metadata();
}

const SnapshotMetadata& metadataOf(const QuerySnapshot& snapshot)
{
    return snapshot.metadata;
}

} // namespace

std::shared_ptr<SnapshotListener> SnapshotListener::forDocument(Firestore* db, ResourcePath path, ListenOptions options,
                                                                Firestore::DocumentCallback onSnapshot,
                                                                Firestore::ErrorCallback onError)
{
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<SnapshotListener> listener(new SnapshotListener());
    listener->db_ = db;
    listener->path_ = std::move(path);
    listener->options_ = options;
    listener->onDocument_ = std::move(onSnapshot);
    listener->onError_ = std::move(onError);
    return listener;
}

std::shared_ptr<SnapshotListener> SnapshotListener::forQuery(Firestore* db, QuerySpec spec, ListenOptions options,
                                                             Firestore::QueryCallback onSnapshot,
                                                             Firestore::ErrorCallback onError)
{
    std::shared_ptr<SnapshotListener> listener(new SnapshotListener());
    listener->db_ = db;
    listener->isQuery_ = true;
    listener->spec_ = std::move(spec);
    listener->options_ = options;
    listener->onQuery_ = std::move(onSnapshot);
    listener->onError_ = std::move(onError);
    return listener;
}

SnapshotListener::~SnapshotListener()
{
    // The stream holds a plain pointer to this listener, so the target has to be removed before
    // the object goes away.
    cancel();
}

void SnapshotListener::start()
{
    if (!db_) {
        return;
    }
    // The connections and the timer hold weak pointers, so they do not keep alive a listener whose
    // owner has dropped it.
    std::weak_ptr<SnapshotListener> weak = weak_from_this();
    onLocalWrites_ = QObject::connect(db_, &Firestore::localWritesChanged, db_, [weak] {
        if (auto self = weak.lock(); self && !self->cancelled_) {
            self->deliverLocal(self->lastFromCache(), false);
        }
    });
    const auto onAcknowledged = [weak](const std::vector<ResourcePath>& documents) {
        if (auto self = weak.lock(); self && !self->cancelled_) {
            if (self->listenTargetId_ != 0) {
                self->deliverLocal(self->lastFromCache(), false); // the stream brings the server's view
            } else if (self->reachedBy(documents)) {
                self->startFetch();
            }
        }
    };
    onAcknowledged_ = QObject::connect(db_, &Firestore::writesAcknowledged, db_, onAcknowledged);
    // The cache's answer first, when it knows the target; an error there ends the listener.
    deliverLocal(true, true);
    // The first delivery may have run a callback that cancelled, or failed; joining the stream or
    // polling now would revive a stopped listener.
    if (cancelled_) {
        return;
    }
    if (ListenStream* stream = db_->listenStream()) {
        listenTargetId_ = stream->addTarget(listenTarget(), this);
        return;
    }
    startPolling();
}

void SnapshotListener::startPolling()
{
    if (cancelled_ || !db_) {
        return;
    }
    std::weak_ptr<SnapshotListener> weak = weak_from_this();
    // The first fetch does not wait for the timer.
    startFetch();
    poll_ = db_->clock().repeating(db_->settings().pollIntervalMs, [weak] {
        if (auto self = weak.lock(); self && !self->cancelled_) {
            self->startFetch();
        }
    });
}

ListenTarget SnapshotListener::listenTarget() const
{
    ListenTarget target;
    if (isQuery_) {
        target.parent = db_->database().resourceName(spec_.parent);
        target.query = spec_.wireQuery();
    } else {
        target.documents.push_back(db_->database().resourceName(path_));
    }
    return target;
}

void SnapshotListener::listenSnapshot(const ListenTargetState& state)
{
    if (cancelled_ || !db_) {
        return;
    }
    try {
        if (isQuery_) {
            std::vector<Document> documents;
            documents.reserve(state.documents().size());
            for (const auto& [name, document] : state.documents()) {
                documents.push_back(document);
            }
            deliver(lastQuery_, db_->querySnapshotFromListen(spec_, std::move(documents)), onQuery_);
        } else {
            // Stays empty when the target holds no document, and the snapshot is then built
            // without one.
            std::optional<Document> document;
            if (!state.documents().empty()) {
                document = state.documents().begin()->second;
            }
            deliver(lastDocument_, db_->documentSnapshotFromListen(path_, std::move(document)), onDocument_);
        }
    } catch (const FirestoreError& error) {
        fail(error);
    }
}

void SnapshotListener::listenFailed(const FirestoreError& error)
{
    // Cleared before fail(), whose cancel() would otherwise remove the target a second time.
    listenTargetId_ = 0; // the stream has let it go
    fail(error);
}

void SnapshotListener::listenOffline()
{
    if (!cancelled_) {
        deliverLocal(true, false);
    }
}

void SnapshotListener::listenUnavailable()
{
    // With the id at 0, acknowledged writes take the fetch branch from here on.
    listenTargetId_ = 0;
    startPolling();
}

void SnapshotListener::cancel()
{
    // Set first, so that whatever the steps below trigger finds the listener already stopped.
    cancelled_ = true;
    poll_.cancel();
    // The id is swapped for 0 before the call, so a repeated or nested cancel() removes the target
    // only once.
    if (const int id = std::exchange(listenTargetId_, 0); id != 0 && db_) {
        if (ListenStream* stream = db_->listenStream()) {
            stream->removeTarget(id);
        }
    }
    QObject::disconnect(onLocalWrites_);
    QObject::disconnect(onAcknowledged_);
    fetches_.cancel(); // a fetch under way is aborted
}

void SnapshotListener::startFetch()
{
    fetches_.start([this] { return fetchServer(); });
}

bool SnapshotListener::reachedBy(const std::vector<ResourcePath>& documents) const
{
    return std::any_of(documents.begin(), documents.end(), [this](const ResourcePath& written) {
        return isQuery_ ? writeReachesQuery(written, spec_) : writeReachesDocument(written, path_);
    });
}

bool SnapshotListener::lastFromCache() const
{
    if (lastQuery_) {
        return lastQuery_->metadata.fromCache;
    }
    if (lastDocument_) {
        return lastDocument_->metadata().fromCache;
    }
    // Before the first delivery nothing has come from the server, so a local view counts as
    // cached.
    return true;
}

QCoro::Task<> SnapshotListener::fetchServer()
{
    // Only one request runs at a time. Calls made meanwhile just set the flag: a poll and two
    // acknowledged writes during one request lead to a single further fetch, not three.
    if (fetching_) {
        fetchAgain_ = true;
        co_return;
    }
    auto self = shared_from_this(); // kept alive across the request
    fetching_ = true;
    do {
        // Cleared before the request rather than after it, so a call that arrives while it is
        // under way is not lost.
        fetchAgain_ = false;
        if (cancelled_ || !db_) {
            break;
        }
        try {
            if (isQuery_) {
                const QuerySnapshot snapshot = co_await db_->getQuery(spec_, Source::server);
                deliver(lastQuery_, snapshot, onQuery_);
            } else {
                const DocumentSnapshot snapshot = co_await db_->getDocument(path_, Source::server);
                deliver(lastDocument_, snapshot, onDocument_);
            }
        } catch (const FirestoreError& error) {
            // The listener or the client may have gone while the request was suspended.
            if (cancelled_ || !db_) {
                break;
            }
            // An unreachable server is not fatal: the cached view is delivered and a later poll or
            // write tries again.
            if (error.isOffline()) {
                deliverLocal(true, false);
            } else {
                fail(error);
                break;
            }
        } catch (const std::exception& error) {
            if (!cancelled_) {
                fail(FirestoreError("internal", error.what()));
            }
            break;
        }
    } while (fetchAgain_);
    fetching_ = false;
}

void SnapshotListener::deliverLocal(bool fromCache, bool requireKnown)
{
    if (!db_) {
        return;
    }
    try {
        if (isQuery_) {
            if (auto snapshot = db_->localQuerySnapshot(spec_, fromCache, requireKnown)) {
                deliver(lastQuery_, *snapshot, onQuery_);
            }
        } else if (auto snapshot = db_->localDocumentSnapshot(path_, fromCache, requireKnown)) {
            deliver(lastDocument_, *snapshot, onDocument_);
        }
    } catch (const FirestoreError& error) {
        fail(error);
    }
}

template <typename Snapshot, typename Callback>
void SnapshotListener::deliver(std::optional<Snapshot>& last, const Snapshot& snapshot, const Callback& callback)
{
    if (cancelled_) {
        return;
    }
    // With equal content, a move of fromCache from true to false is a change only when
    // includeMetadataChanges is set.
    const bool unchanged = last && last->sameContent(snapshot) &&
                           (metadataOf(*last) == metadataOf(snapshot) || !options_.includeMetadataChanges);
    // Stored even when the callback is skipped, so that lastFromCache() and the next comparison
    // use the newest metadata.
    last = snapshot;
    if (unchanged) {
        return;
    }
    // The callback may drop the last outside reference to this listener.
    auto keep = shared_from_this();
    if (callback) {
        callback(snapshot);
    }
}

void SnapshotListener::fail(const FirestoreError& error)
{
    if (cancelled_) {
        return;
    }
    auto keep = shared_from_this();
    // Cancelling first means onError_ sees a stopped listener and runs at most once, since later
    // errors return at the check above.
    cancel();
    if (onError_) {
        onError_(error);
    } else {
        qWarning("a snapshot listener stopped: %s", error.code().c_str());
    }
}

} // namespace merovin::firestore
