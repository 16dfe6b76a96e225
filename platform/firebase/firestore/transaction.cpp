/*
 * Reads go to the server at once while writes only pile up in writes_, in call order, for the
 * commit to send. Both get overloads first pass through claimBeginning, so one read at a time may
 * start the transaction and the rest wait, then reuse its id_. A read that fails to begin leaves
 * id_ empty, and a later or waiting read takes over the attempt.
 */
#include "platform/firebase/firestore/transaction.h"

#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_rest.h"

#include <QScopeGuard>
#include <algorithm>

namespace merovin::firestore {

Transaction::Transaction(Firestore* db, std::shared_ptr<FirestoreRest> rest) : db_(db), rest_(std::move(rest))
{
}

QCoro::Task<bool> Transaction::claimBeginning()
{
    // A loop, not a single test: if the beginning read failed, several waiters may wake, and the
    // first to claim sets beginning_ again, so the others must go on waiting.
    while (beginning_) {
        // Held locally because the next claimant replaces begun_ while this read is suspended.
        const Completion<void> running = begun_;
        co_await running.wait();
    }
    if (!id_.empty()) {
        co_return false;
    }
    beginning_ = true;
    begun_ = Completion<void>();
    co_return true;
}

void Transaction::endBeginning()
{
    // The flag drops before the completion fires, since a resumed waiter tests beginning_ again at
    // once.
    beginning_ = false;
    begun_.complete();
}

QCoro::Task<DocumentSnapshot> Transaction::get(DocumentReference ref)
{
    const auto rest = rest_;
    const bool begins = co_await claimBeginning();
    if (begins) {
        // Runs on leaving the block, after id_ is assigned, and also when the request throws;
        // otherwise waiting reads would hang.
        const auto done = qScopeGuard([this] { endBeginning(); });
        id_ = co_await rest->beginTransaction();
    }
    std::optional<Document> document = co_await rest->getDocument(ref.resourcePath(), id_);
    co_return DocumentSnapshot(ref.resourcePath(), std::move(document), SnapshotMetadata{false, false});
}

QCoro::Task<QuerySnapshot> Transaction::get(Query query)
{
    const QuerySpec spec = query.spec();
    // Checked before claiming, so a malformed query neither waits nor begins a transaction.
    if (auto problem = validateQuery(spec.query)) {
        throw FirestoreError("invalid-argument", *problem);
    }
    const auto rest = rest_;
    std::vector<Document> documents;
    const bool begins = co_await claimBeginning();
    if (begins) {
        const auto done = qScopeGuard([this] { endBeginning(); });
        FirestoreRest::BegunQuery begun = co_await rest->runQueryInNewTransaction(spec.parent, spec.wireQuery());
        id_ = std::move(begun.transaction);
        documents = std::move(begun.documents);
    } else {
        documents = co_await rest->runQuery(spec.parent, spec.wireQuery(), id_);
    }
    if (spec.limitToLast) {
        std::reverse(documents.begin(), documents.end());
    }
    QuerySnapshot snapshot;
    for (auto& document : documents) {
        // The path is taken from the name before the document is moved away; a name that does not
        // parse gives an empty path.
        auto path = db_->database().pathOf(document.name).value_or(ResourcePath());
        snapshot.docs.emplace_back(std::move(path), std::move(document), SnapshotMetadata{false, false});
    }
    co_return snapshot;
}

Transaction& Transaction::set(const DocumentReference& ref, const Map& data, const SetOptions& options)
{
    try {
        // If the builder throws, nothing is queued and the writes held so far stay as they were.
        writes_.push_back(makeSetWrite(ref.name(), data, options));
    } catch (const std::invalid_argument& e) {
        throw FirestoreError("invalid-argument", e.what());
    }
    return *this;
}

Transaction& Transaction::update(const DocumentReference& ref, const Map& dottedFields)
{
    try {
        writes_.push_back(makeUpdateWrite(ref.name(), dottedFields));
    } catch (const std::invalid_argument& e) {
        throw FirestoreError("invalid-argument", e.what());
    }
    return *this;
}

Transaction& Transaction::remove(const DocumentReference& ref)
{
    writes_.push_back(makeDeleteWrite(ref.name()));
    return *this;
}

Transaction& Transaction::add(Write write)
{
    writes_.push_back(std::move(write));
    return *this;
}

} // namespace merovin::firestore
