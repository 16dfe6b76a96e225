#pragma once

#include "platform/json/document_value.h"

namespace merovin::firestore {

// The document store's total order across values: null < booleans < numbers (NaN first, integers and
// doubles compared by value) < timestamps < strings (UTF-8 bytes) < bytes < references < geo points
// < arrays < maps. Answers <0, 0 or >0.
int compareValues(const Value& a, const Value& b);

// Equality as queries see it: 1 equals 1.0, NaN equals NaN.
bool valuesEqual(const Value& a, const Value& b);

// The rank of a value's type in the order above; integers and doubles share one.
int typeOrder(const Value& value);

} // namespace merovin::firestore
