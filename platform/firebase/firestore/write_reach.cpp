/*
 * Decides from paths alone whether a write concerns a listener; query filters and field values are
 * not looked at, so true means only that the result may change.
 */
#include "platform/firebase/firestore/write_reach.h"

#include <algorithm>

namespace merovin::firestore {

bool writeReachesDocument(const ResourcePath& written, const ResourcePath& watched)
{
    return written == watched;
}

bool writeReachesQuery(const ResourcePath& written, const QuerySpec& spec)
{
    const std::vector<CollectionSelector>& from = spec.query.from;
    const ResourcePath collection = written.parent();
    const std::size_t below = spec.parent.size();
    if (collection.size() <= below || !spec.parent.isPrefixOf(collection)) {
        return false;
    }
    return std::any_of(from.begin(), from.end(), [&](const CollectionSelector& selector) {
        if (selector.collectionId != collection.lastSegment()) {
            return false;
        }
        // With a parent of 2 segments, a direct child collection has 3; deeper ones count only
        // with allDescendants.
        return selector.allDescendants || collection.size() == below + 1;
    });
}

} // namespace merovin::firestore
