/*
 * Keeps one Listen call open for all targets and feeds the server's answers into each target's
 * state and sink. open starts openCall, which loads the transport, fetches a token, opens the call
 * and sends every known target. The transport's threads only post to the inbox; received and ended
 * then run on the stream's own thread. generation_ ties news to the attempt it came from, so late
 * news of an older call is dropped. A call that ends leads to goOffline and a timed retry, or to
 * fallBack, after which the stream stays closed and listeners poll.
 */
#include "platform/firebase/firestore/listen_stream.h"

#include "platform/async/callback_awaitable.h"
#include "platform/async/scope_link.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QUrl>
#include <mutex>

Q_LOGGING_CATEGORY(lcListen, "merovin.listen")

namespace merovin::firestore {

// Where the transport's threads leave their news for the stream on the UI thread.
struct ListenInbox {
    // Guards owner against the transport's threads: the stream cannot go away while post is
    // queuing an event for it.
    std::mutex mutex;
    // Null once the stream is destroyed; the inbox itself lives as long as a handler or queued job
    // holds it.
    ListenStream* owner = nullptr;
};

namespace {

// Called on the transport's threads; the job runs later on the thread of the stream.
template <typename Job>
void post(const std::shared_ptr<ListenInbox>& inbox, Job job)
{
    const std::lock_guard lock(inbox->mutex);
    if (!inbox->owner) {
        return;
    }
    QMetaObject::invokeMethod(
        inbox->owner,
        [inbox, job = std::move(job)]() mutable {
            // Read without the mutex, because owner is cleared on the same thread that runs this
            // job.
            if (inbox->owner) {
                job(*inbox->owner);
            }
        },
        Qt::QueuedConnection);
}

bool isLoopback(const QString& address)
{
    const QUrl url(QStringLiteral("grpc://") + address);
    const QString host = url.host();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}

// The index is the gRPC status number, so the order of the table matters: 7 gives
// "PERMISSION_DENIED", while 17 or -1 gives "UNKNOWN".
std::string statusName(int code)
{
    static const char* const kNames[] = {
        "OK",        "CANCELLED",      "UNKNOWN",           "INVALID_ARGUMENT",   "DEADLINE_EXCEEDED",
        "NOT_FOUND", "ALREADY_EXISTS", "PERMISSION_DENIED", "RESOURCE_EXHAUSTED", "FAILED_PRECONDITION",
        "ABORTED",   "OUT_OF_RANGE",   "UNIMPLEMENTED",     "INTERNAL",           "UNAVAILABLE",
        "DATA_LOSS", "UNAUTHENTICATED"};
    return code >= 0 && code <= 16 ? kNames[code] : "UNKNOWN";
}

} // namespace

ListenStream::ListenStream(const FirestoreSettings& settings, IdTokenProvider tokens, std::string databaseName,
                           Clock& clock, ListenLibrary& library, QObject* parent)
    : QObject(parent), address_(settings.listenAddress.toStdString()), secure_(!isLoopback(settings.listenAddress)),
      databaseName_(std::move(databaseName)), tokens_(std::move(tokens)), clock_(clock), library_(library),
      inbox_(std::make_shared<ListenInbox>())
{
    inbox_->owner = this;
}

ListenStream::~ListenStream()
{
    {
        // Cleared before the call is cancelled, so the end of the call that follows finds no owner
        // and is dropped.
        const std::lock_guard lock(inbox_->mutex);
        inbox_->owner = nullptr;
    }
    retry_.cancel();
    if (call_) {
        call_->cancel();
    }
}

int ListenStream::addTarget(ListenTarget target, ListenTargetSink* sink)
{
    const int id = nextTargetId_++;
    Entry& entry = targets_[id];
    entry.target = std::move(target);
    entry.sink = sink;
    // An open call gets the target at once. While a retry is pending nothing is sent, since
    // openCall sends the whole map later; otherwise open starts an attempt, or does nothing if one
    // is under way.
    if (call_) {
        sendAdd(id, entry);
    } else if (!retry_.isActive()) {
        open();
    }
    return id;
}

void ListenStream::removeTarget(int id)
{
    // An id that is unknown or already removed sends nothing.
    if (targets_.erase(id) > 0) {
        sendRemove(id);
    }
}

// Replaces the call at once, without waiting for a pending retry. Targets and their states stay,
// so the new call can go on from their resume tokens.
void ListenStream::reconnect()
{
    if (unavailable_) {
        return;
    }
    ++generation_; // what the old call, or an attempt under way, still says is dropped
    opening_ = false;
    if (call_) {
        call_->cancel();
        call_.reset();
    }
    retry_.cancel();
    if (!targets_.empty()) {
        open();
    }
}

void ListenStream::open()
{
    // Allows one call or one attempt at a time, and none after the fallback.
    if (unavailable_ || call_ || opening_) {
        return;
    }
    opening_ = true;
    const std::uint64_t generation = ++generation_;
    scope_.start([this, generation] { return openCall(generation); });
}

QCoro::Task<ListenTransport*> ListenStream::loadTransport()
{
    if (transport_) {
        co_return transport_;
    }
    // The library and what it pulls in load on a worker, so the window never waits for them.
    CallbackAwaitable<ListenTransport*> loading([library = &library_](std::function<void(ListenTransport*)> report) {
        // Captures the library and not the stream, which may be destroyed while the worker loads.
        // The result travels back through the application's event loop, so the coroutine does not
        // resume on the worker.
        QThreadPool::globalInstance()->start([library, report = std::move(report)] {
            ListenTransport* transport = library->transport();
            if (QCoreApplication* application = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    application, [report, transport] { report(transport); }, Qt::QueuedConnection);
            }
        });
    });
    ListenTransport* loaded = co_await loading;
    transport_ = loaded;
    co_return loaded;
}

QCoro::Task<> ListenStream::openCall(std::uint64_t generation)
{
    QCoro::Task<ListenTransport*> loading = loadTransport();
    ListenTransport* transport = co_await std::move(loading);
    // Looked at before the generation: without a transport a newer attempt would fare no better.
    // The flag keeps several attempts from falling back twice.
    if (!transport) {
        // No transport to open the stream with: every target falls back, once.
        opening_ = false;
        if (!unavailable_) {
            unavailable_ = true;
            fallBack();
        }
        co_return;
    }
    // reconnect may have run during the wait. The newer attempt then owns opening_, so this one
    // leaves without touching it; the same holds after the token arrives.
    if (generation != generation_) {
        co_return; // a newer attempt took over
    }
    std::string token;
    try {
        if (tokens_) {
            token = co_await tokens_();
        }
    } catch (const std::exception&) {
        // No token now (offline or signed out): the stream waits for the next attempt.
        if (generation == generation_) {
            opening_ = false;
            goOffline(retryMs_);
        }
        co_return;
    }
    if (generation != generation_) {
        co_return; // a newer attempt took over
    }
    opening_ = false;
    if (unavailable_) {
        co_return;
    }
    // The handlers hold the inbox instead of the stream, so they may run after the stream is gone.
    const std::shared_ptr<ListenInbox> inbox = inbox_;
    auto onAnswer = [inbox, generation](ListenAnswer answer) {
        post(inbox,
             [generation, answer = std::move(answer)](ListenStream& stream) { stream.received(generation, answer); });
    };
    auto onEnd = [inbox, generation](ListenEnd end) {
        post(inbox, [generation, end = std::move(end)](ListenStream& stream) {
            stream.ended(generation, end.code, end.message, end.answered);
        });
    };
    call_ =
        transport_->open(ListenOpening{address_, secure_, token, databaseName_}, std::move(onAnswer), std::move(onEnd));
    // A new call knows no targets, so every one is sent again, with the resume token its state
    // holds.
    for (auto& [id, entry] : targets_) {
        entry.state.resumed();
        sendAdd(id, entry);
    }
}

void ListenStream::sendAdd(int id, const Entry& entry)
{
    if (call_) {
        call_->addTarget(id, entry.target, entry.state.resumeToken());
    }
}

void ListenStream::sendRemove(int id)
{
    if (call_) {
        call_->removeTarget(id);
    }
}

void ListenStream::received(std::uint64_t generation, const ListenAnswer& answer)
{
    // News of a call that was replaced must not change the states that now belong to its
    // successor.
    if (generation != generation_) {
        return;
    }
    // One answer proves that the stream gets through on this network; from then on ended retries
    // and no longer falls back.
    everAnswered_ = true;
    failedAttempts_ = 0;
    try {
        if (const auto* change = std::get_if<ListenTargetChange>(&answer)) {
            targetChanged(*change);
        } else if (const auto* changed = std::get_if<ListenDocumentChange>(&answer)) {
            for (const int id : changed->targetIds) {
                // Ids are looked up each time, because answers may still arrive for targets that
                // were removed here.
                if (const auto it = targets_.find(id); it != targets_.end()) {
                    it->second.state.documentChanged(changed->document);
                }
            }
            // The same change can enter some targets and leave others; for those it left, only the
            // name matters.
            for (const int id : changed->removedTargetIds) {
                if (const auto it = targets_.find(id); it != targets_.end()) {
                    it->second.state.documentGone(changed->document.name);
                }
            }
        } else if (const auto* gone = std::get_if<ListenDocumentGone>(&answer)) {
            for (const int id : gone->removedTargetIds) {
                if (const auto it = targets_.find(id); it != targets_.end()) {
                    it->second.state.documentGone(gone->document);
                }
            }
        } else if (const auto* filter = std::get_if<ListenExistenceFilter>(&answer)) {
            // Compares the count including changes not yet reported. If the state has 3 documents
            // and the server says 2, a removal was missed, and the target is asked for afresh.
            // requery erases this entry, so the iterator is not used after it.
            const auto it = targets_.find(filter->targetId);
            if (it != targets_.end() &&
                it->second.state.countWithChanges() != static_cast<std::size_t>(filter->count)) {
                qCInfo(lcListen, "a listen target's count disagrees with the server's; it is asked for again");
                requery(filter->targetId);
            }
        } else if (const auto* unreadable = std::get_if<ListenUnreadable>(&answer)) {
            qCWarning(lcListen, "an unreadable listen answer: %s", unreadable->error.c_str());
        }
    } catch (const std::exception& error) {
        qCWarning(lcListen, "an unreadable listen answer: %s", error.what());
    }
}

void ListenStream::targetChanged(const ListenTargetChange& change)
{
    using Kind = ListenTargetChange::Kind;
    std::vector<int> ids = change.targetIds;
    // No ids means every target, so the list is filled from the map.
    if (ids.empty()) {
        for (const auto& [id, entry] : targets_) {
            ids.push_back(id);
        }
    }
    switch (change.kind) {
    case Kind::remove:
        // A removal without a cause needs no action here; one with a cause is the server refusing
        // the target.
        if (change.causeCode != 0) {
            const FirestoreError error(codeFromStatus(statusName(change.causeCode)), change.causeMessage);
            for (const int id : ids) {
                const auto it = targets_.find(id);
                if (it == targets_.end()) {
                    continue;
                }
                // The sink is taken out and the entry erased first, since the sink may add or
                // remove targets while it is told.
                ListenTargetSink* sink = it->second.sink;
                targets_.erase(it);
                sink->listenFailed(error);
            }
        }
        return;
    case Kind::current:
        retryMs_ = kFirstRetryMs; // the stream works: the next outage starts with a short delay again
        unauthenticatedInRow_ = false;
        for (const int id : ids) {
            if (const auto it = targets_.find(id); it != targets_.end()) {
                it->second.state.markCurrent();
            }
        }
        break;
    case Kind::reset:
        for (const int id : ids) {
            if (const auto it = targets_.find(id); it != targets_.end()) {
                it->second.state.reset();
            }
        }
        break;
    case Kind::add:
    case Kind::noChange:
        break;
    }
    // Stored before any snapshot below, so a sink sees the state with the token that belongs to
    // it. Removals have returned earlier.
    if (!change.resumeToken.empty()) {
        for (const int id : ids) {
            if (const auto it = targets_.find(id); it != targets_.end()) {
                it->second.state.setResumeToken(change.resumeToken);
            }
        }
    }
    // Only a noChange that names no target and carries a read time marks a point where the whole
    // stream is consistent; until then changes just gather in the states.
    if (change.kind == Kind::noChange && change.targetIds.empty() && change.readTime) {
        std::vector<int> due;
        for (auto& [id, entry] : targets_) {
            if (entry.state.consistentAt(*change.readTime)) {
                due.push_back(id);
            }
        }
        // A sink may remove targets while it is told.
        for (const int id : due) {
            if (const auto it = targets_.find(id); it != targets_.end()) {
                it->second.sink->listenSnapshot(it->second.state);
            }
        }
    }
}

void ListenStream::requery(int id)
{
    const auto it = targets_.find(id);
    if (it == targets_.end()) {
        return;
    }
    Entry entry = std::move(it->second);
    targets_.erase(it);
    sendRemove(id);
    entry.state.clear();
    // A fresh number separates the new request from the old: answers still under way for the old
    // one find no target and are dropped.
    const int fresh = nextTargetId_++;
    Entry& moved = targets_[fresh] = std::move(entry);
    sendAdd(fresh, moved);
}

void ListenStream::ended(std::uint64_t generation, int code, const std::string& message, bool answered)
{
    if (generation != generation_) {
        return;
    }
    // Released first, because open does nothing while a call is held.
    call_.reset();
    if (!answered) {
        ++failedAttempts_;
    }
    // Falls back only if no answer ever came: at once when the server does not know the call, else
    // after enough failed attempts in a row.
    if (!everAnswered_ && (code == ListenEnd::kUnimplemented || failedAttempts_ >= kAttemptsBeforeFallback)) {
        fallBack();
        return;
    }
    qCDebug(lcListen, "the listen stream ended (%s: %s)", statusName(code).c_str(), message.c_str());
    // An expired token ends a stream that worked: it opens again at once with a fresh one (a token refused
    // again waits like any other error).
    const bool unauthenticated = code == ListenEnd::kUnauthenticated;
    // The first UNAUTHENTICATED end of a call that had answered retries with delay 0. A second
    // one, with no target having become current in between, waits retryMs_.
    const bool atOnce = answered && unauthenticated && !unauthenticatedInRow_;
    unauthenticatedInRow_ = unauthenticated;
    goOffline(atOnce ? 0 : retryMs_);
}

void ListenStream::goOffline(qint64 delayMs)
{
    // delayMs is a copy, so doubling affects only the next outage: after a wait of 1000 the next
    // is 2000, up to kMaxRetryMs, until a current target sets it back.
    retryMs_ = std::min(retryMs_ * 2, kMaxRetryMs);
    retry_ = clock_.singleShot(delayMs, [this] { open(); });
    // The ids are copied and looked up again, because a sink may add or remove targets while it is
    // told.
    std::vector<int> ids;
    for (const auto& [id, entry] : targets_) {
        ids.push_back(id);
    }
    for (const int id : ids) {
        if (const auto it = targets_.find(id); it != targets_.end()) {
            it->second.sink->listenOffline();
        }
    }
}

void ListenStream::fallBack()
{
    unavailable_ = true;
    qCWarning(lcListen, "the listen stream cannot be opened on this network; listeners poll instead");
    // Moved out before the sinks are told, so that their calls to removeTarget do not disturb this
    // loop. The clear is needed because a moved-from map is not guaranteed to be empty.
    std::map<int, Entry> targets = std::move(targets_);
    targets_.clear();
    for (auto& [id, entry] : targets) {
        entry.sink->listenUnavailable();
    }
}

} // namespace merovin::firestore
