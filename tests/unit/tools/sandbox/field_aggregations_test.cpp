/*
 * Runs sum and average over the same small document sets and compares both with expected values,
 * covering mixed number types, overflow, and input with nothing to add up.
 */
#include "tools/sandbox/firestore/field_aggregations.h"

#include <gtest/gtest.h>
#include <limits>

namespace merovin::sandbox {
namespace {

using firestore::Document;
using firestore::FieldAggregation;
using firestore::FieldPath;
using firestore::Value;

// Gives each value a document of its own, under the field "n" that both aggregations read; an
// empty list gives no documents.
std::vector<Document> withValues(const std::vector<Value>& values)
{
    std::vector<Document> documents;
    for (std::size_t i = 0; i < values.size(); ++i) {
        Document document;
        document.name = "projects/p/databases/(default)/documents/c/d" + std::to_string(i);
        document.fields = firestore::Map{{"n", values[i]}};
        documents.push_back(std::move(document));
    }
    return documents;
}

TEST(FieldAggregations, SumsStayIntegralOnlyWhileEveryTermIsAnIntegerThatFits)
{
    const int64_t max = std::numeric_limits<int64_t>::max();
    // An average is a double even over integers: 2 and 4 give 3.0. In the overflow case max + 1
    // does not fit int64_t, so the sum turns into a double near 2^63. The text "7" and the boolean
    // are skipped and not converted, which leaves the integer 0 as sum and an empty Value as
    // average.
    const struct {
        const char* what;
        std::vector<Value> values;
        Value sum;
        Value average;
    } cases[] = {
        {"integers", {Value(int64_t{2}), Value(int64_t{4})}, Value(int64_t{6}), Value(3.0)},
        {"a double among them", {Value(int64_t{1}), Value(0.5)}, Value(1.5), Value(0.75)},
        {"an overflow",
         {Value(max), Value(int64_t{1})},
         Value(static_cast<double>(max) + 1.0),
         Value((static_cast<double>(max) + 1.0) / 2)},
        {"no numbers", {Value("7"), Value(true)}, Value(int64_t{0}), Value()},
        {"no documents", {}, Value(int64_t{0}), Value()},
    };
    for (const auto& c : cases) {
        const std::vector<Document> documents = withValues(c.values);
        EXPECT_EQ(aggregateField({FieldAggregation::Kind::sum, "s", FieldPath::parse("n")}, documents), c.sum)
            << c.what;
        EXPECT_EQ(aggregateField({FieldAggregation::Kind::average, "a", FieldPath::parse("n")}, documents), c.average)
            << c.what;
    }
}

} // namespace
} // namespace merovin::sandbox
