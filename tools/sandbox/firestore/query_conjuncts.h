#pragma once

#include "platform/firebase/firestore/structured_query.h"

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

// Inclusive numeric bounds the top-level conjuncts (<, <=, >, >=, == with a number) put on a field.
struct NumericBounds {
    std::optional<double> min;
    std::optional<double> max;
};
NumericBounds numericBounds(const std::optional<firestore::Filter>& where, const std::string& field);

} // namespace merovin::sandbox
