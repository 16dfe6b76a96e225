#pragma once

#include "platform/firebase/documents/document.h"
#include "platform/firebase/firestore/structured_query.h"

#include <vector>

namespace merovin::sandbox {

// A sum or an average over the documents, as the service computes them: only numbers take part (other
// values and missing fields are skipped). A sum of integers that fits in 64 bits is an integer, any other
// sum a double (0 over no numbers); an average is a double, null over no numbers.
firestore::Value aggregateField(const firestore::FieldAggregation& aggregation,
                                const std::vector<firestore::Document>& documents);

} // namespace merovin::sandbox
