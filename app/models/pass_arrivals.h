#pragma once

#include "platform/json/document_value.h"

#include <QtGlobal>
#include <optional>

namespace merovin {

struct PassArrivals {
    qint64 limit = 0;
    qint64 used = 0;
    bool operator==(const PassArrivals&) const = default;
};

// The arrival limit and count of a pass (membershipMaxArrivals / membershipArrivals of customFields,
// else of templateFields); none when the pass has no limit (none, "-", or below 1). A missing count is 0.
std::optional<PassArrivals> passArrivals(const firestore::Map& pass);
// The count has reached the limit.
bool arrivalsUsedUp(const firestore::Map& pass);

// The value under `key` in the pass's customFields when present there, else in its templateFields.
const firestore::Value* passMembershipValue(const firestore::Map& pass, const char* key);

} // namespace merovin
