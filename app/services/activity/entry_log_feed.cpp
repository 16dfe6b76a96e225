/*
 * Runs two live Firestore queries over the same account, time range and optional location, and
 * feeds both into one combiner. Each snapshot is turned into a window and taken by the combiner
 * for its side; the merged window, when there is one, goes to the answer callback. The feed owns
 * the state and the listeners hold it weakly, so an answer that arrives after the feed is gone
 * finds nothing to act on.
 */
#include "app/services/activity/entry_log_feed.h"

#include "app/log/log_categories.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"

#include <QDebug>

namespace merovin {

namespace {

using firestore::Value;

Value textList(const QStringList& texts)
{
    firestore::Array values;
    for (const QString& text : texts) {
        values.emplace_back(text.toStdString());
    }
    return Value(std::move(values));
}

firestore::Query windowQuery(firestore::Firestore& db, const EntryLogRequest& request, const EntryLogQuery& query)
{
    // Both time bounds are inclusive: with startMs 1000 and endMs 2000, events at exactly 1000 and
    // 2000 match.
    firestore::Query built = db.collection("scan_events")
                                 .where("userId", "==", request.accountId.toStdString())
                                 .where("eventType", "in", textList(query.eventTypes))
                                 .where("scanTime", ">=", static_cast<int64_t>(request.startMs))
                                 .where("scanTime", "<=", static_cast<int64_t>(request.endMs));
    if (request.locationId) {
        built = built.where("locationId", "==", request.locationId->toStdString());
    }
    if (query.templateIds) {
        built = built.where("templateId", "in", textList(*query.templateIds));
    }
    // The newest events come first, so when more than the limit match, the window holds the latest
    // ones.
    return built.orderBy("scanTime", true).limit(request.limit);
}

} // namespace

struct EntryLogFeed::State {
    State(EntryLogQuery scansQuery, int limit) : combiner(std::move(scansQuery), limit) {}
    EntryLogCombiner combiner;
    AnswerCallback onAnswer;
    ErrorCallback onError;

    void deliver(const std::optional<EntryLogWindow>& merged) const
    {
        // The combiner can answer one side's window with none; the callback is then not called. An
        // unset callback is allowed too.
        if (merged && onAnswer) {
            onAnswer(*merged);
        }
    }
};

EntryLogWindow EntryLogFeed::windowOf(const firestore::QuerySnapshot& snapshot)
{
    EntryLogWindow window;
    // Counts the documents before they are parsed, so it can exceed the number of events: 50
    // documents with 2 unreadable ones give 50 here and 48 events.
    window.docCount = static_cast<int>(snapshot.size());
    window.fromCache = snapshot.metadata.fromCache;
    window.events.reserve(snapshot.size());
    for (const firestore::DocumentSnapshot& document : snapshot.docs) {
        try {
            window.events.push_back(ScanEvent::fromFirestore(document.data(), QString::fromStdString(document.id())));
        } catch (const std::exception& error) {
            qCDebug(lcScan).noquote() << QStringLiteral("entry log: event %1 left out: %2")
                                             .arg(QString::fromStdString(document.id()),
                                                  QString::fromUtf8(error.what()));
        }
    }
    return window;
}

EntryLogFeed::EntryLogFeed(firestore::Firestore& db, const EntryLogRequest& request, AnswerCallback onAnswer,
                           ErrorCallback onError)
{
    // At least two queries are needed: index 0 is the scans window, which also sets up the
    // combiner, and index 1 the visits window.
    const std::vector<EntryLogQuery> queries = entryLogQueries(request.clause);
    state_ = std::make_shared<State>(queries[0], request.limit);
    // The callbacks are in place before either listener is added, so the first snapshot or error
    // already finds them.
    state_->onAnswer = std::move(onAnswer);
    state_->onError = std::move(onError);
    const std::weak_ptr<State> weak = state_;
    // Both listeners share this handler, so the error callback is not told which window failed.
    const auto forwardError = [weak](const firestore::FirestoreError& error) {
        if (auto state = weak.lock(); state && state->onError) {
            state->onError(error);
        }
    };
    // Without metadata changes, a window confirmed by the server with unchanged documents would
    // raise no new snapshot, and its fromCache flag would stay set.
    const firestore::ListenOptions options{.includeMetadataChanges = true};
    scans_ = windowQuery(db, request, queries[0])
                 .addSnapshotListener(
                     [weak](const firestore::QuerySnapshot& snapshot) {
                         if (auto state = weak.lock()) {
                             state->deliver(state->combiner.takeScans(windowOf(snapshot)));
                         }
                     },
                     forwardError, options);
    visits_ = windowQuery(db, request, queries[1])
                  .addSnapshotListener(
                      [weak](const firestore::QuerySnapshot& snapshot) {
                          if (auto state = weak.lock()) {
                              state->deliver(state->combiner.takeVisits(windowOf(snapshot)));
                          }
                      },
                      forwardError, options);
}

EntryLogFeed::~EntryLogFeed()
{
    scans_.remove();
    visits_.remove();
}

} // namespace merovin
