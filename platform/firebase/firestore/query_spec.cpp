/*
 * Derives from a client query the one the server runs, reversed when the limit counts from the
 * end, and its cache key.
 */
#include "platform/firebase/firestore/query_spec.h"

#include "platform/firebase/firestore/query_matcher.h"
#include "platform/json/json.h"

namespace merovin::firestore {

StructuredQuery QuerySpec::wireQuery() const
{
    if (!limitToLast) {
        return query;
    }
    StructuredQuery reversed = query;
    // Spelled out in full so that the implicit orders are reversed too.
    reversed.orderBy = effectiveOrderBy(query);
    for (auto& order : reversed.orderBy) {
        order.direction = order.direction == Direction::ascending ? Direction::descending : Direction::ascending;
    }
    reversed.startAt.reset();
    reversed.endAt.reset();
    if (query.endAt) {
        // An inclusive end (before = false) becomes an inclusive start (before = true).
        reversed.startAt = Cursor{query.endAt->values, !query.endAt->before};
    }
    if (query.startAt) {
        reversed.endAt = Cursor{query.startAt->values, !query.startAt->before};
    }
    return reversed;
}

std::string QuerySpec::key() const
{
    return parent.text() + "|" + encodeStructuredQuery(query).dump() + (limitToLast ? "|last" : "");
}

} // namespace merovin::firestore
