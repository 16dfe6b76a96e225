#pragma once

#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/firestore_rest.h"
#include "platform/firebase/firestore/firestore_settings.h"
#include "platform/firebase/firestore/listen_library.h"
#include "platform/firebase/firestore/listen_target_state.h"
#include "platform/firebase/firestore/listen_transport.h"

#include <QLoggingCategory>
#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcListen)

namespace merovin::firestore {

// Told about one target, on the UI thread.
class ListenTargetSink {
public:
    virtual ~ListenTargetSink() = default;
    // The target's documents at a consistent point of the server.
    virtual void listenSnapshot(const ListenTargetState& state) = 0;
    // The server ended the target (permission-denied, ...): it is gone from the stream.
    virtual void listenFailed(const FirestoreError& error) = 0;
    // The stream is down and being opened again.
    virtual void listenOffline() = 0;
    // The stream cannot be had on this network: the target is gone, the listener asks by itself.
    virtual void listenUnavailable() = 0;
};

// The client's one Listen stream: targets added and removed on it, each answer sorted to its target, resume
// tokens kept so that a new stream goes on where the last one stopped. After errors it opens again with
// backoff; when it cannot be opened at all (no answer on three attempts in a row before it ever worked, or a
// server without the call, or no transport to open it with) every target is told to fall back, and the
// stream stays closed. The transport comes from `library` when the stream first opens.
class ListenStream : public QObject {
    Q_OBJECT

public:
    ListenStream(const FirestoreSettings& settings, IdTokenProvider tokens, std::string databaseName, Clock& clock,
                 ListenLibrary& library = ListenLibrary::beside(), QObject* parent = nullptr);
    ~ListenStream() override;

    bool isUnavailable() const { return unavailable_; }
    // The target's id; the sink is told until removeTarget.
    int addTarget(ListenTarget target, ListenTargetSink* sink);
    void removeTarget(int id);
    // Opens the stream again at once with a fresh token (another user signed in); the targets resume.
    void reconnect();

    // Reconnection delays: the first, and the most.
    static constexpr qint64 kFirstRetryMs = 250;
    static constexpr qint64 kMaxRetryMs = 30000;
    static constexpr int kAttemptsBeforeFallback = 3;

private:
    struct Entry {
        ListenTarget target;
        ListenTargetSink* sink = nullptr;
        ListenTargetState state;
    };

    void open();
    QCoro::Task<ListenTransport*> loadTransport();
    QCoro::Task<> openCall(std::uint64_t generation);
    void sendAdd(int id, const Entry& entry);
    void sendRemove(int id);
    void received(std::uint64_t generation, const ListenAnswer& answer);
    void targetChanged(const ListenTargetChange& change);
    void ended(std::uint64_t generation, int code, const std::string& message, bool answered);
    // Tells the targets and opens again after `delayMs`.
    void goOffline(qint64 delayMs);
    void fallBack();
    // Asks a target again from nothing under a new id (the existence filter disagreed).
    void requery(int id);

    std::string address_;
    bool secure_ = false;
    std::string databaseName_;
    IdTokenProvider tokens_;
    Clock& clock_;
    ListenLibrary& library_;
    ListenTransport* transport_ = nullptr;
    std::shared_ptr<ListenTransportCall> call_;
    std::shared_ptr<struct ListenInbox> inbox_;
    std::map<int, Entry> targets_;
    int nextTargetId_ = 1;
    std::uint64_t generation_ = 0;
    int failedAttempts_ = 0;
    bool everAnswered_ = false;
    bool unauthenticatedInRow_ = false; // the last call ended unauthenticated
    bool unavailable_ = false;
    bool opening_ = false; // a call is being opened (its token is being fetched)
    qint64 retryMs_ = kFirstRetryMs;
    TimerHandle retry_;
    TaskScope scope_{this};
};

} // namespace merovin::firestore
