/*
 * Folds one field over the documents in a single pass, carrying a 64-bit integer sum beside a
 * double sum and choosing between them once the kind of aggregation and the values seen are known.
 */
#include "tools/sandbox/firestore/field_aggregations.h"

#include "platform/firebase/firestore/query_matcher.h"

namespace merovin::sandbox {

firestore::Value aggregateField(const firestore::FieldAggregation& aggregation,
                                const std::vector<firestore::Document>& documents)
{
    int64_t integerSum = 0;
    bool integral = true;
    double sum = 0;
    int64_t count = 0;
    for (const firestore::Document& document : documents) {
        const std::optional<firestore::Value> value = firestore::queryFieldValue(document, aggregation.field);
        if (!value || !value->isNumber()) {
            continue;
        }
        ++count;
        sum += value->asNumber();
        if (integral && value->isInteger()) {
            // After an overflow or a double, integral stays false and integerSum is abandoned:
            // INT64_MAX and 1 give the double sum.
            integral = !__builtin_add_overflow(integerSum, value->asInteger(), &integerSum);
        } else {
            integral = false;
        }
    }
    if (aggregation.kind == firestore::FieldAggregation::Kind::average) {
        return count == 0 ? firestore::Value() : firestore::Value(sum / static_cast<double>(count));
    }
    return integral ? firestore::Value(integerSum) : firestore::Value(sum);
}

} // namespace merovin::sandbox
