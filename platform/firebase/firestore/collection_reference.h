#pragma once

#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/query.h"

namespace merovin::firestore {

class CollectionReference : public Query {
public:
    CollectionReference(Firestore* db, ResourcePath path);

    const ResourcePath& resourcePath() const { return path_; }
    std::string path() const { return path_.text(); }
    std::string id() const { return path_.lastSegment(); }

    DocumentReference doc(const std::string& id) const;
    // A new document with a generated id.
    DocumentReference doc() const;
    // Writes data to a new document with a generated id.
    QCoro::Task<DocumentReference> add(Map data) const;

private:
    ResourcePath path_;
};

} // namespace merovin::firestore
