#pragma once

#include "platform/firebase/documents/resource_path.h"
#include "platform/firebase/firestore/structured_query.h"

#include <string>

namespace merovin::firestore {

// A query as the client holds it: the parent it runs below, the query, and whether the limit counts
// from the end (the REST API has no such limit: the order is reversed on the wire and the answer
// turned back).
struct QuerySpec {
    ResourcePath parent; // empty: the documents root
    StructuredQuery query;
    bool limitToLast = false;

    // The query the server runs.
    StructuredQuery wireQuery() const;
    // Identifies the query in the cache.
    std::string key() const;
};

} // namespace merovin::firestore
