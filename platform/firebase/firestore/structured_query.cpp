/*
 * Translates structured and aggregation queries to and from Firestore's REST JSON, and checks the
 * rules a query has to meet. Decoding throws WireFormatError when the JSON has the wrong shape,
 * but it does not apply those rules: validateQuery() does, returning the first problem as text, so
 * a decoded query can still be invalid. Filters form a tree, which encoding, decoding and checking
 * each walk recursively. The operator tables serve both directions, so a name is written and read
 * from the same entry.
 */
#include "platform/firebase/firestore/structured_query.h"

#include "platform/json/json.h"

#include <array>
#include <limits>
#include <utility>

namespace merovin::firestore {

namespace {

// The array size has to match the number of entries. A shorter list still compiles, but leaves
// entries with a null name, which decodeFilterAt() would compare with a string. A new operator
// also needs its place in isInequality() and, if it takes a list, in checkFilter().
constexpr std::array<std::pair<FieldOperator, const char*>, 10> kFieldOperators{{
    {FieldOperator::lessThan, "LESS_THAN"},
    {FieldOperator::lessThanOrEqual, "LESS_THAN_OR_EQUAL"},
    {FieldOperator::greaterThan, "GREATER_THAN"},
    {FieldOperator::greaterThanOrEqual, "GREATER_THAN_OR_EQUAL"},
    {FieldOperator::equal, "EQUAL"},
    {FieldOperator::notEqual, "NOT_EQUAL"},
    {FieldOperator::arrayContains, "ARRAY_CONTAINS"},
    {FieldOperator::in, "IN"},
    {FieldOperator::arrayContainsAny, "ARRAY_CONTAINS_ANY"},
    {FieldOperator::notIn, "NOT_IN"},
}};

constexpr std::array<std::pair<UnaryOperator, const char*>, 4> kUnaryOperators{{
    {UnaryOperator::isNan, "IS_NAN"},
    {UnaryOperator::isNull, "IS_NULL"},
    {UnaryOperator::isNotNan, "IS_NOT_NAN"},
    {UnaryOperator::isNotNull, "IS_NOT_NULL"},
}};

// Returns a reference into json, so the result must not outlive it; what names the value in the
// error.
const std::string& text(const Json& json, const char* what)
{
    if (!json.is_string()) {
        throw WireFormatError(std::string(what) + " must be a string");
    }
    return json.get_ref<const std::string&>();
}

const Json& required(const Json& json, const char* key)
{
    // The const operator[] below cannot insert a missing key, so its presence has to be
    // established first. The result refers into json.
    if (!json.is_object() || !json.contains(key)) {
        throw WireFormatError(std::string("missing \"") + key + "\"");
    }
    return json[key];
}

Json encodeFieldReference(const FieldPath& path)
{
    return {{"fieldPath", path.canonical()}};
}

FieldPath decodeFieldReference(const Json& json)
{
    const auto& path = text(required(json, "fieldPath"), "fieldPath");
    auto parsed = FieldPath::tryParse(path);
    if (!parsed) {
        throw WireFormatError("invalid field path: " + path);
    }
    return *std::move(parsed);
}

// Accepts a plain integer, a wrapper object and a decimal string, since JSON for protocol buffers
// writes 64-bit integers as strings: 10, {"value": 10} and "10" all give 10. The wrapper recurses,
// so {"value": "10"} works too. A fractional number such as 10.5 is refused.
int64_t decodeWireInteger(const Json& json, const char* what)
{
    if (json.is_number_integer()) {
        return json.get<int64_t>();
    }
    if (json.is_object() && json.contains("value")) { // Int32Value written as a wrapper
        return decodeWireInteger(json["value"], what);
    }
    if (json.is_string()) {
        try {
            std::size_t used = 0;
            const auto value = std::stoll(json.get<std::string>(), &used);
            // std::stoll stops at the first character it cannot use, so the whole text must have
            // been consumed: "12x" uses 2 of 3 characters and is refused.
            if (used == json.get_ref<const std::string&>().size()) {
                // An empty, non-numeric or overflowing string makes std::stoll throw; the empty
                // handler lets it reach the common error below.
                return value;
            }
        } catch (const std::exception&) {
        }
    }
    throw WireFormatError(std::string(what) + " must be an integer");
}

// Walks the tree depth first and keeps the first problem found. notInCount is shared by the whole
// walk, so the caller starts it at 0 once per query.
void checkFilter(const Filter& filter, int& notInCount, std::optional<std::string>& problem)
{
    if (problem) {
        return;
    }
    switch (filter.kind) {
    case Filter::Kind::composite:
        if (filter.filters.empty()) {
            problem = "a composite filter needs at least one filter";
            return;
        }
        // Once a problem is set, the remaining calls return at once and leave it untouched.
        for (const auto& f : filter.filters) {
            checkFilter(f, notInCount, problem);
        }
        return;
    case Filter::Kind::unary:
        if (filter.field.empty()) {
            problem = "a filter needs a field";
        }
        return;
    case Filter::Kind::field:
        break;
    }
    if (filter.field.empty()) {
        problem = "a filter needs a field";
        return;
    }
    const auto op = filter.fieldOperator;
    if (op == FieldOperator::in || op == FieldOperator::notIn || op == FieldOperator::arrayContainsAny) {
        if (!filter.value.isArray()) {
            problem = std::string(operatorName(op)) + " needs an array of values";
            return;
        }
        const auto count = filter.value.asArray().size();
        // The message spells out 30 by hand, so it has to change together with
        // kMaxDisjunctionValues.
        if (count == 0 || count > kMaxDisjunctionValues) {
            problem = std::string(operatorName(op)) + " takes 1 to 30 values";
            return;
        }
    }
    // Counted across all branches, even those of an OR: with one NOT_IN in each of two branches
    // the count reaches 2 and the query is refused.
    if (op == FieldOperator::notIn && ++notInCount > 1) {
        problem = "a query takes at most one NOT_IN filter";
    }
}

} // namespace

// The factories fill only the members their kind uses; the others keep their defaults and are
// ignored by comparison and encoding.
Filter Filter::onField(FieldPath field, FieldOperator op, Value value)
{
    Filter f;
    f.kind = Kind::field;
    f.field = std::move(field);
    f.fieldOperator = op;
    f.value = std::move(value);
    return f;
}

Filter Filter::unary(FieldPath field, UnaryOperator op)
{
    Filter f;
    f.kind = Kind::unary;
    f.field = std::move(field);
    f.unaryOperator = op;
    return f;
}

Filter Filter::composite(CompositeOperator op, std::vector<Filter> filters)
{
    Filter f;
    f.kind = Kind::composite;
    f.compositeOperator = op;
    f.filters = std::move(filters);
    return f;
}

// Compares just the members that the kind uses. Composite filters compare their children in order,
// so "a AND b" differs from "b AND a" although both select the same documents.
bool Filter::operator==(const Filter& other) const
{
    if (kind != other.kind) {
        return false;
    }
    switch (kind) {
    case Kind::field:
        return field == other.field && fieldOperator == other.fieldOperator && value == other.value;
    case Kind::unary:
        return field == other.field && unaryOperator == other.unaryOperator;
    case Kind::composite:
        return compositeOperator == other.compositeOperator && filters == other.filters;
    }
    return false;
}

const char* operatorName(FieldOperator op)
{
    for (const auto& [value, name] : kFieldOperators) {
        if (value == op) {
            return name;
        }
    }
    // Reached only by a value that has no entry in the table.
    return "OPERATOR_UNSPECIFIED";
}

// NOT_EQUAL and NOT_IN count as inequalities alongside the range operators; EQUAL, IN and the
// array operators do not.
bool isInequality(FieldOperator op)
{
    switch (op) {
    case FieldOperator::lessThan:
    case FieldOperator::lessThanOrEqual:
    case FieldOperator::greaterThan:
    case FieldOperator::greaterThanOrEqual:
    case FieldOperator::notEqual:
    case FieldOperator::notIn:
        return true;
    default:
        return false;
    }
}

Json encodeFilter(const Filter& filter)
{
    switch (filter.kind) {
    case Filter::Kind::field: {
        Json body = Json::object();
        body["field"] = encodeFieldReference(filter.field);
        body["op"] = operatorName(filter.fieldOperator);
        body["value"] = encodeValue(filter.value);
        return {{"fieldFilter", body}};
    }
    case Filter::Kind::unary: {
        Json body = Json::object();
        for (const auto& [value, name] : kUnaryOperators) {
            if (value == filter.unaryOperator) {
                body["op"] = name;
            }
        }
        body["field"] = encodeFieldReference(filter.field);
        return {{"unaryFilter", body}};
    }
    case Filter::Kind::composite: {
        Json body = Json::object();
        body["op"] = filter.compositeOperator == CompositeOperator::and_ ? "AND" : "OR";
        Json filters = Json::array();
        for (const auto& f : filter.filters) {
            filters.push_back(encodeFilter(f));
        }
        body["filters"] = filters;
        return {{"compositeFilter", body}};
    }
    }
    // Reached only when kind holds none of the enumerators; it also gives the function a return on
    // that path.
    return Json::object();
}

namespace {

// The outermost filter is at depth 1 and each composite adds one, so an AND of plain field filters
// reaches depth 2. The limit is tested before anything is read, which bounds the recursion
// whatever the input.
Filter decodeFilterAt(const Json& json, int depth)
{
    if (depth > kMaxFilterDepth) {
        throw WireFormatError("filters are nested deeper than " + std::to_string(kMaxFilterDepth) + " levels");
    }
    if (!json.is_object()) {
        throw WireFormatError("a filter must be an object");
    }
    // The first key present decides, in the order fieldFilter, unaryFilter, compositeFilter;
    // further keys are ignored.
    if (const auto it = json.find("fieldFilter"); it != json.end()) {
        const auto& op = text(required(*it, "op"), "op");
        for (const auto& [value, name] : kFieldOperators) {
            if (op == name) {
                return Filter::onField(decodeFieldReference(required(*it, "field")), value,
                                       decodeValue(required(*it, "value")));
            }
        }
        throw WireFormatError("unknown filter operator: " + op);
    }
    if (const auto it = json.find("unaryFilter"); it != json.end()) {
        const auto& op = text(required(*it, "op"), "op");
        for (const auto& [value, name] : kUnaryOperators) {
            if (op == name) {
                return Filter::unary(decodeFieldReference(required(*it, "field")), value);
            }
        }
        throw WireFormatError("unknown unary operator: " + op);
    }
    if (const auto it = json.find("compositeFilter"); it != json.end()) {
        const auto& op = text(required(*it, "op"), "op");
        // Refusing other names here lets the choice at the end treat everything but "AND" as OR.
        if (op != "AND" && op != "OR") {
            throw WireFormatError("unknown composite operator: " + op);
        }
        std::vector<Filter> filters;
        const auto& list = required(*it, "filters");
        if (!list.is_array()) {
            throw WireFormatError("filters must be an array");
        }
        // An empty list decodes without an error; it is validateQuery() that refuses it.
        for (const auto& f : list) {
            filters.push_back(decodeFilterAt(f, depth + 1));
        }
        return Filter::composite(op == "AND" ? CompositeOperator::and_ : CompositeOperator::or_, std::move(filters));
    }
    throw WireFormatError("unknown filter");
}

int decodeInt32(const Json& json, const char* what)
{
    // Read in 64 bits and range-checked before the cast, so 2147483648 is refused instead of being
    // narrowed to another number.
    const int64_t value = decodeWireInteger(json, what);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        throw WireFormatError(std::string(what) + " is out of range");
    }
    return static_cast<int>(value);
}

} // namespace

Filter decodeFilter(const Json& json)
{
    return decodeFilterAt(json, 1);
}

Json encodeCursor(const Cursor& cursor)
{
    Json values = Json::array();
    for (const auto& v : cursor.values) {
        values.push_back(encodeValue(v));
    }
    return {{"values", values}, {"before", cursor.before}};
}

Cursor decodeCursor(const Json& json)
{
    Cursor cursor;
    if (!json.is_object()) {
        throw WireFormatError("a cursor must be an object");
    }
    // Both members are optional: an empty object gives a cursor without values.
    if (const auto it = json.find("values"); it != json.end()) {
        if (!it->is_array()) {
            throw WireFormatError("cursor values must be an array");
        }
        for (const auto& v : *it) {
            cursor.values.push_back(decodeValue(v));
        }
    }
    if (const auto it = json.find("before"); it != json.end()) {
        // Anything but a boolean true reads as false, without an error.
        cursor.before = it->is_boolean() && it->get<bool>();
    }
    return cursor;
}

// Optional parts are left out when unset, while "from" is written even when empty.
Json encodeStructuredQuery(const StructuredQuery& query)
{
    Json out = Json::object();
    // A select that is set but empty is written as an empty field list, which keeps it apart from
    // no select at all.
    if (query.select) {
        Json fields = Json::array();
        for (const auto& path : *query.select) {
            fields.push_back(encodeFieldReference(path));
        }
        out["select"] = {{"fields", fields}};
    }
    Json from = Json::array();
    for (const auto& selector : query.from) {
        Json s = {{"collectionId", selector.collectionId}};
        if (selector.allDescendants) {
            s["allDescendants"] = true;
        }
        from.push_back(s);
    }
    out["from"] = from;
    if (query.where) {
        out["where"] = encodeFilter(*query.where);
    }
    if (!query.orderBy.empty()) {
        Json orders = Json::array();
        for (const auto& order : query.orderBy) {
            orders.push_back({{"field", encodeFieldReference(order.field)},
                              {"direction", order.direction == Direction::ascending ? "ASCENDING" : "DESCENDING"}});
        }
        out["orderBy"] = orders;
    }
    if (query.startAt) {
        out["startAt"] = encodeCursor(*query.startAt);
    }
    if (query.endAt) {
        out["endAt"] = encodeCursor(*query.endAt);
    }
    // An offset of 0 is the same as none and is omitted. The limit is optional, so a limit of 0 is
    // a real value and is written.
    if (query.offset != 0) {
        out["offset"] = query.offset;
    }
    if (query.limit) {
        out["limit"] = *query.limit;
    }
    return out;
}

// Unknown keys are ignored. Negative limits and offsets, and any number of collections, pass here
// and are left to validateQuery().
StructuredQuery decodeStructuredQuery(const Json& json)
{
    if (!json.is_object()) {
        throw WireFormatError("structuredQuery must be an object");
    }
    StructuredQuery query;
    if (const auto it = json.find("select"); it != json.end()) {
        std::vector<FieldPath> fields;
        if (it->contains("fields")) {
            for (const auto& f : (*it)["fields"]) {
                fields.push_back(decodeFieldReference(f));
            }
        }
        // Set even when "fields" is absent, so that an empty select object does not turn into no
        // select.
        query.select = std::move(fields);
    }
    if (const auto it = json.find("from"); it != json.end()) {
        if (!it->is_array()) {
            throw WireFormatError("from must be an array");
        }
        for (const auto& s : *it) {
            CollectionSelector selector;
            selector.collectionId = text(required(s, "collectionId"), "collectionId");
            // A value that is not a boolean counts as false.
            selector.allDescendants =
                s.contains("allDescendants") && s["allDescendants"].is_boolean() && s["allDescendants"].get<bool>();
            query.from.push_back(std::move(selector));
        }
    }
    if (const auto it = json.find("where"); it != json.end()) {
        query.where = decodeFilter(*it);
    }
    if (const auto it = json.find("orderBy"); it != json.end()) {
        if (!it->is_array()) {
            throw WireFormatError("orderBy must be an array");
        }
        for (const auto& o : *it) {
            Order order;
            order.field = decodeFieldReference(required(o, "field"));
            // A missing direction, ASCENDING and DIRECTION_UNSPECIFIED all keep the direction that
            // Order starts with.
            if (o.contains("direction")) {
                const auto& direction = text(o["direction"], "direction");
                if (direction == "DESCENDING") {
                    order.direction = Direction::descending;
                } else if (direction != "ASCENDING" && direction != "DIRECTION_UNSPECIFIED") {
                    throw WireFormatError("unknown direction: " + direction);
                }
            }
            query.orderBy.push_back(std::move(order));
        }
    }
    if (const auto it = json.find("startAt"); it != json.end()) {
        query.startAt = decodeCursor(*it);
    }
    if (const auto it = json.find("endAt"); it != json.end()) {
        query.endAt = decodeCursor(*it);
    }
    if (const auto it = json.find("offset"); it != json.end()) {
        query.offset = decodeInt32(*it, "offset");
    }
    // A null limit means no limit, whereas a null offset is refused by decodeInt32().
    if (const auto it = json.find("limit"); it != json.end() && !it->is_null()) {
        query.limit = decodeInt32(*it, "limit");
    }
    return query;
}

// Counts are written before sums and averages, so a mixed list that is decoded and encoded again
// can change its order; the aliases still tell the entries apart.
Json encodeAggregationQuery(const AggregationQuery& query)
{
    Json aggregations = Json::array();
    for (const auto& count : query.counts) {
        Json body = Json::object();
        if (count.upTo) {
            // A 64-bit integer travels as a string, so 1000 becomes "1000", which
            // decodeWireInteger() reads back.
            body["upTo"] = std::to_string(*count.upTo);
        }
        aggregations.push_back({{"alias", count.alias}, {"count", body}});
    }
    for (const auto& aggregation : query.fieldAggregations) {
        const char* kind = aggregation.kind == FieldAggregation::Kind::sum ? "sum" : "avg";
        aggregations.push_back(
            {{"alias", aggregation.alias}, {kind, {{"field", encodeFieldReference(aggregation.field)}}}});
    }
    return {{"structuredQuery", encodeStructuredQuery(query.query)}, {"aggregations", aggregations}};
}

AggregationQuery decodeAggregationQuery(const Json& json)
{
    AggregationQuery query;
    query.query = decodeStructuredQuery(required(json, "structuredQuery"));
    // A missing list, or one that is not an array, gives a query without aggregations.
    if (const auto it = json.find("aggregations"); it != json.end() && it->is_array()) {
        int index = 1;
        for (const auto& a : *it) {
            // The fallback alias uses the 1-based position among all entries, named ones included:
            // in a list of an entry called "total" and an unnamed one, the second becomes
            // "field_2".
            const std::string alias =
                a.contains("alias") ? text(a["alias"], "alias") : "field_" + std::to_string(index);
            ++index;
            // Sum and average are tested before count, and sum wins over average. The lookup of
            // the field below repeats that choice, so the two have to stay in step.
            if (a.contains("sum") || a.contains("avg")) {
                FieldAggregation aggregation;
                aggregation.kind = a.contains("sum") ? FieldAggregation::Kind::sum : FieldAggregation::Kind::average;
                aggregation.alias = alias;
                aggregation.field =
                    decodeFieldReference(required(required(a, a.contains("sum") ? "sum" : "avg"), "field"));
                query.fieldAggregations.push_back(std::move(aggregation));
                continue;
            }
            if (!a.contains("count")) {
                throw WireFormatError("an aggregation is a count, a sum or an average");
            }
            CountAggregation count;
            count.alias = alias;
            // Without "upTo" the count keeps its bound unset.
            if (a["count"].is_object() && a["count"].contains("upTo")) {
                count.upTo = decodeWireInteger(a["count"]["upTo"], "upTo");
            }
            query.counts.push_back(std::move(count));
        }
    }
    return query;
}

// Returns nothing when no rule is broken, otherwise the first problem in the order collection,
// limit, offset, filter. A limit of 0 passes.
std::optional<std::string> validateQuery(const StructuredQuery& query)
{
    if (query.from.size() != 1 || query.from.front().collectionId.empty()) {
        return "a query reads exactly one collection";
    }
    if (query.limit && *query.limit < 0) {
        return "limit must not be negative";
    }
    if (query.offset < 0) {
        return "offset must not be negative";
    }
    std::optional<std::string> problem;
    int notInCount = 0;
    if (query.where) {
        checkFilter(*query.where, notInCount, problem);
    }
    return problem;
}

} // namespace merovin::firestore
