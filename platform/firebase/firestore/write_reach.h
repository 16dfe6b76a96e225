#pragma once

#include "platform/firebase/documents/resource_path.h"
#include "platform/firebase/firestore/query_spec.h"

namespace merovin::firestore {

// Whether writing the document at `written` can change what a listener on the document `watched`, or on
// the query `spec`, sees: the document itself, or a document of the collection (group) the query reads.
bool writeReachesDocument(const ResourcePath& written, const ResourcePath& watched);
bool writeReachesQuery(const ResourcePath& written, const QuerySpec& spec);

} // namespace merovin::firestore
