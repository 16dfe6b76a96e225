#pragma once

#include "platform/firebase/firestore/structured_query.h"
#include "tools/sandbox/firestore/document_store.h"

#include <optional>
#include <string>
#include <vector>

namespace merovin::sandbox {

// The filters a query's where clause requires all at once (the members of top-level ANDs).
std::vector<const firestore::Filter*> topLevelConjuncts(const std::optional<firestore::Filter>& where);

// The string values a top-level conjunct requires a top-level field to have (== a string, or in a list
// of strings only), or nullopt when no conjunct constrains the field so.
std::optional<std::vector<std::string>> requiredStrings(const std::optional<firestore::Filter>& where,
                                                        const std::string& field);

// What the top-level conjuncts require of fields at any depth, as the field indexes can answer it: == a
// string or `in` a list of strings (oneOf), and <, <=, >, >=, == a number or a timestamp (inclusive bounds,
// merged per field and kind). Every document the query matches meets every condition.
std::vector<FieldCondition> indexedConditions(const std::optional<firestore::Filter>& where);

} // namespace merovin::sandbox
