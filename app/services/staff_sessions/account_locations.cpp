/*
 * Picks one location for an account by reading the locations with its userId and taking the
 * smallest by created, then id. The choice is made here rather than in the query, so documents
 * without a usable created still take part.
 */
#include "app/services/staff_sessions/account_locations.h"

#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/firebase/firestore/snapshots.h"

#include <algorithm>
#include <limits>

namespace merovin {

namespace {

qint64 createdOf(const firestore::DocumentSnapshot& location)
{
    const firestore::Value* created = location.data().find("created");
    // A missing or non-integer created counts as the latest, so such a location wins only when no
    // other has an earlier value.
    return created && created->isInteger() ? created->asInteger() : std::numeric_limits<qint64>::max();
}

} // namespace

QCoro::Task<std::optional<StaffSessionLocation>> firstAccountLocation(firestore::Firestore& db, QString accountId)
{
    const firestore::QuerySnapshot found =
        co_await db.collection("locations").where("userId", "==", accountId.toStdString()).get();
    const auto first = std::min_element(found.docs.begin(), found.docs.end(), [](const auto& a, const auto& b) {
        const qint64 left = createdOf(a);
        const qint64 right = createdOf(b);
        // With equal created values the ids "b" and "a" give "a", whatever order the query
        // returned.
        return left != right ? left < right : a.id() < b.id();
    });
    if (first == found.docs.end()) {
        co_return std::nullopt;
    }
    const firestore::Value* name = first->data().find("name");
    StaffSessionLocation location;
    location.id = QString::fromStdString(first->id());
    // A location without a string name is still returned, with an empty name.
    location.name = name && name->isString() ? QString::fromStdString(name->asString()) : QString();
    co_return location;
}

} // namespace merovin
