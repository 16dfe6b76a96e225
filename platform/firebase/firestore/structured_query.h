#pragma once

#include "platform/firebase/firestore/wire_format.h"
#include "platform/json/document_value.h"
#include "platform/json/field_path.h"

#include <optional>
#include <string>
#include <vector>

namespace merovin::firestore {

enum class FieldOperator {
    lessThan,
    lessThanOrEqual,
    greaterThan,
    greaterThanOrEqual,
    equal,
    notEqual,
    arrayContains,
    in,
    arrayContainsAny,
    notIn
};
enum class UnaryOperator { isNan, isNull, isNotNan, isNotNull };
enum class CompositeOperator { and_, or_ };

// The most values an `in`, `not-in` or `array-contains-any` filter may carry.
inline constexpr std::size_t kMaxDisjunctionValues = 30;

struct Filter {
    enum class Kind { field, unary, composite };
    Kind kind = Kind::field;
    FieldPath field;                                               // Field, Unary
    FieldOperator fieldOperator = FieldOperator::equal;            // Field
    Value value;                                                   // Field
    UnaryOperator unaryOperator = UnaryOperator::isNull;           // Unary
    CompositeOperator compositeOperator = CompositeOperator::and_; // Composite
    std::vector<Filter> filters;                                   // Composite

    static Filter onField(FieldPath field, FieldOperator op, Value value);
    static Filter unary(FieldPath field, UnaryOperator op);
    static Filter composite(CompositeOperator op, std::vector<Filter> filters);
    bool operator==(const Filter&) const;
};

enum class Direction { ascending, descending };

struct Order {
    FieldPath field;
    Direction direction = Direction::ascending;
    bool operator==(const Order&) const = default;
};

// A position in the query's order: values for a prefix of the (effective) order-by fields.
// before = true: the position lies just before those values (start at / end before);
// before = false: just after them (start after / end at).
struct Cursor {
    Array values;
    bool before = false;
    bool operator==(const Cursor&) const = default;
};

struct CollectionSelector {
    std::string collectionId;
    bool allDescendants = false;
    bool operator==(const CollectionSelector&) const = default;
};

struct StructuredQuery {
    std::vector<CollectionSelector> from;
    std::optional<Filter> where;
    std::vector<Order> orderBy;
    std::optional<Cursor> startAt;
    std::optional<Cursor> endAt;
    int offset = 0;
    std::optional<int> limit;
    std::optional<std::vector<FieldPath>> select;
    bool operator==(const StructuredQuery&) const = default;
};

struct CountAggregation {
    std::string alias = "count";
    std::optional<int64_t> upTo;
    bool operator==(const CountAggregation&) const = default;
};

// A sum or an average of one field over the matching documents.
struct FieldAggregation {
    enum class Kind { sum, average };
    Kind kind = Kind::sum;
    std::string alias;
    FieldPath field;
    bool operator==(const FieldAggregation&) const = default;
};

struct AggregationQuery {
    StructuredQuery query;
    std::vector<CountAggregation> counts;
    std::vector<FieldAggregation> fieldAggregations;
    bool operator==(const AggregationQuery&) const = default;
};

// REST names: "LESS_THAN", "ARRAY_CONTAINS_ANY", "IS_NOT_NULL", "AND", ...
const char* operatorName(FieldOperator op);
bool isInequality(FieldOperator op); // <, <=, >, >=, !=, not-in

// The deepest nesting of composite filters decodeFilter accepts (the filter itself is level 1).
inline constexpr int kMaxFilterDepth = 20;

Json encodeFilter(const Filter& filter);
// Throws WireFormatError on a malformed filter or one nested deeper than kMaxFilterDepth.
Filter decodeFilter(const Json& json);
Json encodeCursor(const Cursor& cursor);
Cursor decodeCursor(const Json& json);
// The value of "structuredQuery". An offset or limit outside 32 bits is refused (WireFormatError).
Json encodeStructuredQuery(const StructuredQuery& query);
StructuredQuery decodeStructuredQuery(const Json& json);
// The value of "structuredAggregationQuery".
Json encodeAggregationQuery(const AggregationQuery& query);
AggregationQuery decodeAggregationQuery(const Json& json);

// The first rule the query breaks (too many disjunction values, a list operand that is not an array,
// more than one not-in, a negative limit ...), or nullopt when it is well formed.
std::optional<std::string> validateQuery(const StructuredQuery& query);

} // namespace merovin::firestore
