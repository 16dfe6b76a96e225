#pragma once

#include "app/models/entry_log_combiner.h"
#include "app/models/entry_log_request.h"
#include "platform/firebase/firestore/listener_registration.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin::firestore {
class Firestore;
class FirestoreError;
struct QuerySnapshot;
} // namespace merovin::firestore

namespace merovin {

// The live entry log: two windows over scan_events (reader scans, platform visits), each ordered by
// scanTime descending and limited, seen with their cache metadata, merged on every answer of either.
// Errors of a window reach `onError`; nothing is retried. Destroying the feed stops both windows.
class EntryLogFeed {
public:
    using AnswerCallback = std::function<void(const EntryLogWindow&)>;
    using ErrorCallback = std::function<void(const firestore::FirestoreError&)>;

    EntryLogFeed(firestore::Firestore& db, const EntryLogRequest& request, AnswerCallback onAnswer,
                 ErrorCallback onError);
    ~EntryLogFeed();
    EntryLogFeed(const EntryLogFeed&) = delete;
    EntryLogFeed& operator=(const EntryLogFeed&) = delete;

    // A snapshot read as a window: its documents as events in order (a document that does not read is
    // left out and logged), its size and its cache flag.
    static EntryLogWindow windowOf(const firestore::QuerySnapshot& snapshot);

private:
    struct State;
    std::shared_ptr<State> state_;
    firestore::ListenerRegistration scans_;
    firestore::ListenerRegistration visits_;
};

} // namespace merovin
