/*
 * Turns operations on one document path into calls on the Firestore client, which does the
 * reading, queueing and listening. Writes are built as a single-element batch and handed to
 * commit(), so they share the outbox with larger batches.
 */
#include "platform/firebase/firestore/document_reference.h"

#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"

namespace merovin::firestore {

std::string DocumentReference::name() const
{
    return db_->database().resourceName(path_);
}

CollectionReference DocumentReference::parent() const
{
    return CollectionReference(db_, path_.parent());
}

CollectionReference DocumentReference::collection(const std::string& relativePath) const
{
    auto relative = ResourcePath::tryParse(relativePath);
    // The path is relative to this document: "posts" and "posts/p1/comments" pass, while
    // "posts/p1" names a document and is refused.
    if (!relative || relative->empty() || !relative->isCollection()) {
        throw FirestoreError("invalid-argument", "Not a collection path: " + relativePath);
    }
    ResourcePath full = path_;
    for (const auto& segment : relative->segments()) {
        full = full.child(segment);
    }
    return CollectionReference(db_, std::move(full));
}

QCoro::Task<DocumentSnapshot> DocumentReference::get(Source source) const
{
    return db_->getDocument(path_, source);
}

// This is no coroutine, so data the write builder rejects throws from the call itself, before
// there is a task to await. Errors raised inside commit() are held by the returned task and do not
// pass through this catch.
QCoro::Task<> DocumentReference::set(Map data, SetOptions options) const
{
    try {
        std::vector<Write> writes{makeSetWrite(name(), data, options)};
        return db_->commit(std::move(writes));
    } catch (const std::invalid_argument& e) {
        throw FirestoreError("invalid-argument", e.what());
    }
}

QCoro::Task<> DocumentReference::update(Map dottedFields) const
{
    try {
        // The keys are dotted paths for the builder to read; the overload below takes FieldPath
        // values that are already split.
        std::vector<Write> writes{makeUpdateWrite(name(), dottedFields)};
        return db_->commit(std::move(writes));
    } catch (const std::invalid_argument& e) {
        throw FirestoreError("invalid-argument", e.what());
    }
}

QCoro::Task<> DocumentReference::update(std::vector<std::pair<FieldPath, Value>> fields) const
{
    try {
        std::vector<Write> writes{makeUpdateWrite(name(), fields)};
        return db_->commit(std::move(writes));
    } catch (const std::invalid_argument& e) {
        throw FirestoreError("invalid-argument", e.what());
    }
}

QCoro::Task<> DocumentReference::remove() const
{
    std::vector<Write> writes{makeDeleteWrite(name())};
    return db_->commit(std::move(writes));
}

ListenerRegistration DocumentReference::addSnapshotListener(std::function<void(const DocumentSnapshot&)> onSnapshot,
                                                            std::function<void(const FirestoreError&)> onError,
                                                            ListenOptions options) const
{
    // Both callbacks move into a listener owned by the client; the returned registration can
    // cancel it.
    return db_->listen(path_, options, std::move(onSnapshot), std::move(onError));
}

} // namespace merovin::firestore
