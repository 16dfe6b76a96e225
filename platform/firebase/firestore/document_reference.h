/*
 * Declares a small value type that pairs a client with a document path; copying it copies no
 * document data, and its operations go through the client.
 */
#pragma once

#include "platform/firebase/documents/resource_path.h"
#include "platform/firebase/documents/snapshots.h"
#include "platform/firebase/firestore/listener_registration.h"
#include "platform/firebase/firestore/write_builder.h"

#include <QCoroTask>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace merovin::firestore {

// Only declared, because collection_reference.h includes this header and needs DocumentReference
// complete.
class CollectionReference;
class Firestore;
class FirestoreError;

class DocumentReference {
public:
    // A default-made reference has no client. It can be compared or assigned to, but operations
    // that reach through db_ need a real one.
    DocumentReference() = default;
    DocumentReference(Firestore* db, ResourcePath path) : db_(db), path_(std::move(path)) {}

    Firestore* firestore() const { return db_; }
    const ResourcePath& resourcePath() const { return path_; }
    std::string path() const { return path_.text(); }
    std::string id() const { return path_.lastSegment(); }
    // The full resource name ("projects/…/documents/…"), as a reference value holds it.
    std::string name() const;
    CollectionReference parent() const;
    CollectionReference collection(const std::string& relativePath) const;

    QCoro::Task<DocumentSnapshot> get(Source source = Source::default_) const;
    QCoro::Task<> set(Map data, SetOptions options = {}) const;
    // Keys are dotted field paths; fails with not-found when the document does not exist.
    QCoro::Task<> update(Map dottedFields) const;
    QCoro::Task<> update(std::vector<std::pair<FieldPath, Value>> fields) const;
    QCoro::Task<> remove() const;

    ListenerRegistration addSnapshotListener(std::function<void(const DocumentSnapshot&)> onSnapshot,
                                             std::function<void(const FirestoreError&)> onError = {},
                                             ListenOptions options = {}) const;

    // Equality includes the client, so the same path under two Firestore objects compares unequal.
    bool operator==(const DocumentReference& other) const { return db_ == other.db_ && path_ == other.path_; }

private:
    // Not owned: the client must outlive calls made through this reference.
    Firestore* db_ = nullptr;
    ResourcePath path_;
};

} // namespace merovin::firestore
