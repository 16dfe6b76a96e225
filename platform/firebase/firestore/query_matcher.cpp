/*
 * Evaluates structured queries on documents held in memory. runStructuredQuery passes each
 * candidate through matchesQuery, which checks scope, filter and the presence of the order fields,
 * and gives the survivors to orderAndLimit for cursors, sorting, offset, limit and field
 * selection. Filters, sorting and cursors read values through queryFieldValue, which presents the
 * document's name as a reference value. Matching, sorting and cursor comparison all rely on the
 * order list from effectiveOrderBy and must agree on it. No state is kept between calls.
 */
#include "platform/firebase/firestore/query_matcher.h"

#include "platform/firebase/firestore/value_order.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace merovin::firestore {

namespace {

bool arrayContains(const Array& values, const Value& value)
{
    return std::any_of(values.begin(), values.end(), [&](const Value& v) { return valuesEqual(v, value); });
}

bool isNaN(const Value& value)
{
    return value.isDouble() && std::isnan(value.asDouble());
}

bool matchesFieldFilter(const Document& document, const Filter& filter)
{
    const auto other = queryFieldValue(document, filter.field);
    if (!other) {
        return false; // a missing field matches no filter
    }
    const Value& operand = filter.value;
    switch (filter.fieldOperator) {
    case FieldOperator::equal:
        // The type is compared first, so values of different types are never equal here.
        return typeOrder(*other) == typeOrder(operand) && compareValues(*other, operand) == 0;
    case FieldOperator::notEqual:
        return !other->isNull() && compareValues(*other, operand) != 0;
    case FieldOperator::lessThan:
    case FieldOperator::lessThanOrEqual:
    case FieldOperator::greaterThan:
    case FieldOperator::greaterThanOrEqual: {
        // A range matches values of the operand's type only; NaN is in no range.
        if (typeOrder(*other) != typeOrder(operand) || isNaN(*other) || isNaN(operand)) {
            return false;
        }
        const int c = compareValues(*other, operand);
        switch (filter.fieldOperator) {
        case FieldOperator::lessThan:
            return c < 0;
        case FieldOperator::lessThanOrEqual:
            return c <= 0;
        case FieldOperator::greaterThan:
            return c > 0;
        // Only the four range operators reach this inner switch, so the default stands for >=.
        default:
            return c >= 0;
        }
    }
    case FieldOperator::arrayContains:
        return other->isArray() && arrayContains(other->asArray(), operand);
    case FieldOperator::in:
        // The roles are swapped against array-contains: the operand is the list and the field's
        // value is looked up in it.
        return operand.isArray() && arrayContains(operand.asArray(), *other);
    case FieldOperator::arrayContainsAny:
        if (!other->isArray() || !operand.isArray()) {
            return false;
        }
        // One shared element is enough: a field [1, 2] matches the operand [2, 3] through 2.
        return std::any_of(other->asArray().begin(), other->asArray().end(),
                           [&](const Value& v) { return arrayContains(operand.asArray(), v); });
    case FieldOperator::notIn:
        // A list that holds Value() makes not-in match no document at all, whatever the field
        // contains.
        if (!operand.isArray() || arrayContains(operand.asArray(), Value())) {
            return false;
        }
        return !other->isNull() && !arrayContains(operand.asArray(), *other);
    }
    return false;
}

bool matchesUnaryFilter(const Document& document, const Filter& filter)
{
    const auto other = queryFieldValue(document, filter.field);
    if (!other) {
        return false;
    }
    switch (filter.unaryOperator) {
    case UnaryOperator::isNull:
        return other->isNull();
    case UnaryOperator::isNotNull:
        return !other->isNull();
    case UnaryOperator::isNan:
        return isNaN(*other);
    case UnaryOperator::isNotNan:
        // A null field is left out as well, so this is narrower than the negation of isNan.
        return !isNaN(*other) && !other->isNull();
    }
    return false;
}

// Gathers the fields that imply an order, descending into AND and OR alike. The set removes
// duplicates, so a > 1 and a < 5 yield a once.
void collectInequalityFields(const Filter& filter, std::set<FieldPath>& out)
{
    if (filter.kind == Filter::Kind::composite) {
        for (const auto& f : filter.filters) {
            collectInequalityFields(f, out);
        }
    } else if (filter.kind == Filter::Kind::field && isInequality(filter.fieldOperator)) {
        out.insert(filter.field);
    } else if (filter.kind == Filter::Kind::unary &&
               (filter.unaryOperator == UnaryOperator::isNotNull || filter.unaryOperator == UnaryOperator::isNotNan)) {
        // != null and != NaN arrive as unary filters, and they count as inequalities just as other
        // != filters do.
        out.insert(filter.field);
    }
}

// Reduces the fields to the selected paths; the document keeps its name. Selecting a and c from
// {a: 1, b: 2} leaves {a: 1}, since a path without a value is skipped. The result is built apart
// because the lookups still read the old fields.
void applySelect(Document& document, const std::vector<FieldPath>& select)
{
    Map projected;
    for (const auto& path : select) {
        if (path.isDocumentId()) {
            continue;
        }
        if (const Value* value = lookupField(document.fields, path)) {
            setField(projected, path, *value);
        }
    }
    document.fields = std::move(projected);
}

} // namespace

// Answers with a copy, or nullopt when the field is missing. The name path always has a value.
std::optional<Value> queryFieldValue(const Document& document, const FieldPath& path)
{
    if (path.isDocumentId()) {
        return Value(Reference{document.name});
    }
    if (const Value* value = lookupField(document.fields, path)) {
        return *value;
    }
    return std::nullopt;
}

bool matchesFilter(const Document& document, const Filter& filter)
{
    switch (filter.kind) {
    case Filter::Kind::field:
        return matchesFieldFilter(document, filter);
    case Filter::Kind::unary:
        return matchesUnaryFilter(document, filter);
    case Filter::Kind::composite:
        // An AND without filters matches every document, an OR without filters matches none.
        if (filter.compositeOperator == CompositeOperator::and_) {
            return std::all_of(filter.filters.begin(), filter.filters.end(),
                               [&](const Filter& f) { return matchesFilter(document, f); });
        }
        return std::any_of(filter.filters.begin(), filter.filters.end(),
                           [&](const Filter& f) { return matchesFilter(document, f); });
    }
    return false;
}

bool inQueryScope(const std::string& parent, const std::vector<CollectionSelector>& from,
                  const std::string& documentName)
{
    // The slash belongs to the prefix, so parent "x/a" does not also take in documents below
    // "x/ab".
    const std::string prefix = parent + "/";
    if (documentName.size() <= prefix.size() || documentName.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const std::string_view rest = std::string_view(documentName).substr(prefix.size());
    // rest = "{collection}/{id}" or, below descendants, ".../{collection}/{id}"
    const auto lastSlash = rest.rfind('/');
    // An index of 0 must be ruled out too: lastSlash - 1 would wrap around below and make rfind
    // search the whole text.
    if (lastSlash == std::string_view::npos || lastSlash == 0) {
        return false;
    }
    // For "rooms/r1" there is no earlier slash and the collection is "rooms". For
    // "rooms/r1/msgs/m1" the slashes found are at 13 and 8, so the collection is the 4 characters
    // from 9, "msgs".
    const auto collectionStart = rest.rfind('/', lastSlash - 1);
    const auto collectionId =
        rest.substr(collectionStart == std::string_view::npos ? 0 : collectionStart + 1,
                    lastSlash - (collectionStart == std::string_view::npos ? 0 : collectionStart + 1));
    for (const auto& selector : from) {
        if (selector.collectionId != collectionId) {
            continue;
        }
        // Without an earlier slash the document lies directly below the parent; a deeper one needs
        // a selector that covers all descendants.
        if (selector.allDescendants || collectionStart == std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Completes the explicit orders with the inequality fields and finally the name, which makes the
// order total. The additions take the direction of the last explicit order: orderBy a descending
// becomes a descending, name descending. With no explicit order they are ascending.
std::vector<Order> effectiveOrderBy(const StructuredQuery& query)
{
    std::vector<Order> orders = query.orderBy;
    const Direction trailing = orders.empty() ? Direction::ascending : orders.back().direction;
    auto ordered = [&](const FieldPath& path) {
        return std::any_of(orders.begin(), orders.end(), [&](const Order& o) { return o.field == path; });
    };
    if (query.where) {
        std::set<FieldPath> inequalities;
        collectInequalityFields(*query.where, inequalities);
        for (const auto& path : inequalities) {
            // An inequality on the name is skipped here because the name is added after the other
            // fields anyway.
            if (!ordered(path) && !path.isDocumentId()) {
                orders.push_back(Order{path, trailing});
            }
        }
    }
    if (!ordered(FieldPath::documentId())) {
        orders.push_back(Order{FieldPath::documentId(), trailing});
    }
    return orders;
}

// A document lacking an order field drops out of the query, even when its filters match.
bool hasOrderFields(const Document& document, const std::vector<Order>& orders)
{
    return std::all_of(orders.begin(), orders.end(), [&](const Order& o) {
        return o.field.isDocumentId() || lookupField(document.fields, o.field) != nullptr;
    });
}

int compareDocuments(const Document& a, const Document& b, const std::vector<Order>& orders)
{
    for (const auto& order : orders) {
        const auto x = queryFieldValue(a, order.field);
        const auto y = queryFieldValue(b, order.field);
        int c = 0;
        if (x && y) {
            c = compareValues(*x, *y);
        } else if (x || y) {
            // A missing value sorts before a present one in ascending order.
            c = x ? 1 : -1;
        }
        if (c != 0) {
            return order.direction == Direction::ascending ? c : -c;
        }
    }
    return 0;
}

// Negative means the document comes before the cursor in the query's own order. With a descending
// order and a cursor at 5, a document with 7 compares higher, is negated and so comes before it.
int compareToCursor(const Document& document, const Cursor& cursor, const std::vector<Order>& orders)
{
    // A cursor may hold fewer values than there are orders. Documents that agree on those values
    // all compare as 0, so startAfter(2) on n skips every document with n = 2, whatever its name.
    const std::size_t n = std::min(cursor.values.size(), orders.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto& order = orders[i];
        auto value = queryFieldValue(document, order.field);
        Value bound = cursor.values[i];
        if (order.field.isDocumentId() && bound.isString()) {
            // A bare id is taken relative to the document's own collection.
            const auto slash = document.name.rfind('/');
            bound = Reference{document.name.substr(0, slash + 1) + bound.asString()};
        }
        int c = value ? compareValues(*value, bound) : -1;
        if (c != 0) {
            return order.direction == Direction::ascending ? c : -c;
        }
    }
    return 0;
}

// Cursors, offset and limit are not considered here, so a matching document can still be cut by
// orderAndLimit.
bool matchesQuery(const std::string& parent, const StructuredQuery& query, const Document& document)
{
    if (!inQueryScope(parent, query.from, document.name)) {
        return false;
    }
    if (query.where && !matchesFilter(document, *query.where)) {
        return false;
    }
    return hasOrderFields(document, effectiveOrderBy(query));
}

std::vector<Document> orderAndLimit(const StructuredQuery& query, std::vector<Document> matched)
{
    const auto orders = effectiveOrderBy(query);
    std::vector<Document> results;
    for (auto& document : matched) {
        if (query.startAt) {
            const int c = compareToCursor(document, *query.startAt, orders);
            // Equal documents stay only if the start cursor lies before them; the end cursor below
            // mirrors this.
            if (c < 0 || (c == 0 && !query.startAt->before)) {
                continue;
            }
        }
        if (query.endAt) {
            const int c = compareToCursor(document, *query.endAt, orders);
            if (c > 0 || (c == 0 && query.endAt->before)) {
                continue;
            }
        }
        results.push_back(std::move(document));
    }
    std::stable_sort(results.begin(), results.end(),
                     [&](const Document& a, const Document& b) { return compareDocuments(a, b, orders) < 0; });
    const auto offset = static_cast<std::size_t>(std::max(query.offset, 0));
    if (offset > 0) {
        // The cap keeps the end iterator inside the vector: an offset beyond the last result
        // leaves the list empty.
        results.erase(results.begin(), results.begin() + static_cast<std::ptrdiff_t>(std::min(offset, results.size())));
    }
    // The limit counts what the offset left: five results with offset 1 and limit 2 give the
    // second and third. A negative limit acts like 0 and leaves none.
    if (query.limit && results.size() > static_cast<std::size_t>(std::max(*query.limit, 0))) {
        results.resize(static_cast<std::size_t>(std::max(*query.limit, 0)));
    }
    // Selection comes last because sorting and cursors may need fields that it removes.
    if (query.select) {
        for (auto& document : results) {
            applySelect(document, *query.select);
        }
    }
    return results;
}

// The candidates may be any superset of the result in any order, since each one is checked again
// in full. Passing too few loses results without notice.
std::vector<Document> runStructuredQuery(const std::string& parent, const StructuredQuery& query,
                                         std::vector<Document> candidates)
{
    std::vector<Document> matched;
    for (auto& document : candidates) {
        if (matchesQuery(parent, query, document)) {
            matched.push_back(std::move(document));
        }
    }
    return orderAndLimit(query, std::move(matched));
}

} // namespace merovin::firestore
