/*
 * Builds references to a collection's documents and presents the collection itself as a query over
 * its direct parent. Paths are checked here, before any request is made.
 */
#include "platform/firebase/firestore/collection_reference.h"

#include "platform/firebase/firestore/firestore.h"

namespace merovin::firestore {

namespace {

// For "rooms/r1/messages" the parent is "rooms/r1" and the query selects from "messages".
QuerySpec specOf(const ResourcePath& path)
{
    QuerySpec spec;
    spec.parent = path.parent();
    spec.query.from = {CollectionSelector{path.lastSegment(), false}};
    return spec;
}

} // namespace

CollectionReference::CollectionReference(Firestore* db, ResourcePath path)
    : Query(db, specOf(path)), path_(std::move(path))
{
}

DocumentReference CollectionReference::doc(const std::string& id) const
{
    auto relative = ResourcePath::tryParse(id);
    // A document lies an odd number of segments below its collection: "a" and "a/b/c" pass, "a/b"
    // is refused.
    if (!relative || relative->empty() || relative->size() % 2 != 1) {
        throw FirestoreError("invalid-argument", "Not a document id: " + id);
    }
    ResourcePath full = path_;
    for (const auto& segment : relative->segments()) {
        full = full.child(segment);
    }
    return DocumentReference(db_, std::move(full));
}

DocumentReference CollectionReference::doc() const
{
    return DocumentReference(db_, path_.child(Firestore::newDocumentId()));
}

QCoro::Task<DocumentReference> CollectionReference::add(Map data) const
{
    const DocumentReference ref = doc();
    co_await ref.set(std::move(data));
    co_return ref;
}

} // namespace merovin::firestore
