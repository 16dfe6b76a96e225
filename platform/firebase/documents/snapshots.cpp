/*
 * Reads fields out of document snapshots and compares snapshots by content, so that a change of
 * metadata alone can be told from a change of data.
 */
#include "platform/firebase/documents/snapshots.h"

namespace merovin::firestore {

const Map& DocumentSnapshot::data() const
{
    // Static because the method returns a reference, which must outlive the call.
    static const Map empty;
    return document_ ? document_->fields : empty;
}

const Value* DocumentSnapshot::get(const FieldPath& path) const
{
    return document_ ? lookupField(document_->fields, path) : nullptr;
}

const Value* DocumentSnapshot::get(const std::string& dottedPath) const
{
    const auto path = FieldPath::tryParse(dottedPath);
    // A malformed path gives null, just like a missing field.
    return path ? get(*path) : nullptr;
}

bool DocumentSnapshot::sameContent(const DocumentSnapshot& other) const
{
    if (path_ != other.path_ || exists() != other.exists()) {
        return false;
    }
    // Create and update times are not compared.
    return !exists() || document_->fields == other.document_->fields;
}

bool QuerySnapshot::sameContent(const QuerySnapshot& other) const
{
    if (docs.size() != other.docs.size()) {
        return false;
    }
    // Order counts: the same documents in another order are different content.
    for (std::size_t i = 0; i < docs.size(); ++i) {
        if (!docs[i].sameContent(other.docs[i])) {
            return false;
        }
    }
    return true;
}

} // namespace merovin::firestore
