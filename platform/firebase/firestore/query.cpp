/*
 * Builds queries step by step and hands the finished spec to the database object. Each step copies
 * the spec, changes the copy and wraps it in a new Query, so one base query can be branched
 * without the branches affecting each other. The string overloads parse their field and operator,
 * then join the typed ones. A cursor taken from a document depends on the filters and orders
 * already set, so those steps come first. The spec is used through db_, a plain pointer that must
 * still be valid when get, count or addSnapshotListener is called.
 */
#include "platform/firebase/firestore/query.h"

#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query_matcher.h"

#include <cmath>
#include <map>

namespace merovin::firestore {

namespace {

FieldOperator parseOperator(const std::string& op)
{
    static const std::map<std::string, FieldOperator> operators = {
        {"==", FieldOperator::equal},
        {"!=", FieldOperator::notEqual},
        {"<", FieldOperator::lessThan},
        {"<=", FieldOperator::lessThanOrEqual},
        {">", FieldOperator::greaterThan},
        {">=", FieldOperator::greaterThanOrEqual},
        {"array-contains", FieldOperator::arrayContains},
        {"array-contains-any", FieldOperator::arrayContainsAny},
        {"in", FieldOperator::in},
        {"not-in", FieldOperator::notIn},
    };
    const auto it = operators.find(op);
    if (it == operators.end()) {
        throw FirestoreError("invalid-argument", "Unknown filter operator: " + op);
    }
    return it->second;
}

FieldPath parseField(const std::string& field)
{
    // The document's name is not a stored field, so it gets its special path before the general
    // parser sees the text.
    if (field == "__name__") {
        return FieldPath::documentId();
    }
    auto path = FieldPath::tryParse(field);
    if (!path) {
        throw FirestoreError("invalid-argument", "Invalid field path: " + field);
    }
    return *std::move(path);
}

} // namespace

// Joins the new filter to the existing ones with AND. A first filter stands alone, a second wraps
// both in an AND, and a third is appended to that AND instead of nesting deeper. An OR set earlier
// is wrapped whole, so (a or b) followed by c becomes (a or b) and c.
Query Query::withFilter(Filter filter) const
{
    QuerySpec spec = spec_;
    if (!spec.query.where) {
        spec.query.where = std::move(filter);
    } else if (spec.query.where->kind == Filter::Kind::composite &&
               spec.query.where->compositeOperator == CompositeOperator::and_) {
        spec.query.where->filters.push_back(std::move(filter));
    } else {
        spec.query.where = Filter::composite(CompositeOperator::and_, {*spec.query.where, std::move(filter)});
    }
    return Query(db_, std::move(spec));
}

Query Query::where(const std::string& field, const std::string& op, Value value) const
{
    return where(parseField(field), parseOperator(op), std::move(value));
}

Query Query::where(const FieldPath& field, FieldOperator op, Value value) const
{
    // Names are compared as references, so string operands are converted first: "r1" on the
    // collection "rooms" becomes the full resource name ending in "rooms/r1". This reads the first
    // selector, so the spec must have at least one.
    if (field.isDocumentId()) {
        // A bare id names a document of this collection.
        const ResourcePath collectionPath = spec_.parent.child(spec_.query.from.front().collectionId);
        auto toReference = [&](Value& v) {
            if (v.isString()) {
                v = Reference{db_->database().resourceName(collectionPath.child(v.asString()))};
            }
        };
        // Only in and not-in take a list of names, so their elements are converted one by one; a
        // value that is already a reference stays as it is.
        if (value.isArray() && (op == FieldOperator::in || op == FieldOperator::notIn)) {
            for (auto& element : value.asArray()) {
                toReference(element);
            }
        } else {
            toReference(value);
        }
    }
    // == null and == NaN are unary filters on the wire, as the client libraries send them.
    if (op == FieldOperator::equal || op == FieldOperator::notEqual) {
        const bool equal = op == FieldOperator::equal;
        if (value.isNull()) {
            return withFilter(Filter::unary(field, equal ? UnaryOperator::isNull : UnaryOperator::isNotNull));
        }
        if (value.isDouble() && std::isnan(value.asDouble())) {
            return withFilter(Filter::unary(field, equal ? UnaryOperator::isNan : UnaryOperator::isNotNan));
        }
    }
    return withFilter(Filter::onField(field, op, std::move(value)));
}

Query Query::where(Filter filter) const
{
    return withFilter(std::move(filter));
}

Query Query::orderBy(const std::string& field, bool descending) const
{
    return orderBy(parseField(field), descending ? Direction::descending : Direction::ascending);
}

Query Query::orderBy(const FieldPath& field, Direction direction) const
{
    QuerySpec spec = spec_;
    // Orders are appended, so the first call is the primary sort key and later ones break its
    // ties.
    spec.query.orderBy.push_back(Order{field, direction});
    return Query(db_, std::move(spec));
}

Query Query::withLimit(int count, bool fromEnd) const
{
    QuerySpec spec = spec_;
    spec.query.limit = count;
    // Both limits share one count and this flag, so the last call wins: limit(5) followed by
    // limitToLast(3) leaves a count of 3 taken from the end.
    spec.limitToLast = fromEnd;
    return Query(db_, std::move(spec));
}

Query Query::limit(int count) const
{
    return withLimit(count, false);
}

Query Query::limitToLast(int count) const
{
    return withLimit(count, true);
}

Query Query::withStart(Cursor cursor) const
{
    QuerySpec spec = spec_;
    spec.query.startAt = std::move(cursor);
    return Query(db_, std::move(spec));
}

Query Query::withEnd(Cursor cursor) const
{
    QuerySpec spec = spec_;
    spec.query.endAt = std::move(cursor);
    return Query(db_, std::move(spec));
}

Query Query::startAt(Array values) const
{
    // The flag says whether the cursor lies before the documents equal to it. With values 1, 2, 3
    // in ascending order, startAt(2) keeps 2 and 3, while startAfter(2) keeps only 3.
    return withStart(Cursor{std::move(values), true});
}

Query Query::startAfter(Array values) const
{
    return withStart(Cursor{std::move(values), false});
}

Query Query::endAt(Array values) const
{
    // For an end the flag works the other way round: endAt(2) lies after the equal documents and
    // keeps 1 and 2, while endBefore(2) keeps only 1.
    return withEnd(Cursor{std::move(values), false});
}

Query Query::endBefore(Array values) const
{
    return withEnd(Cursor{std::move(values), true});
}

// Takes one value per effective order, including the implied ones and the name, so the cursor
// marks exactly one position even among documents with equal fields. The values are matched to the
// orders by position; a where or orderBy added afterwards can change that list and misalign them.
Cursor Query::cursorAt(const DocumentSnapshot& document, bool before) const
{
    if (!document.exists()) {
        throw FirestoreError("invalid-argument", "A cursor needs a document that exists.");
    }
    Cursor cursor;
    cursor.before = before;
    Document d = *document.document();
    for (const auto& order : effectiveOrderBy(spec_.query)) {
        auto value = queryFieldValue(d, order.field);
        // A document without an ordered field has no place in the result, so it cannot serve as a
        // cursor.
        if (!value) {
            throw FirestoreError("invalid-argument",
                                 "The cursor document has no value for the ordered field " + order.field.canonical());
        }
        cursor.values.push_back(std::move(*value));
    }
    return cursor;
}

Query Query::startAt(const DocumentSnapshot& document) const
{
    return withStart(cursorAt(document, true));
}

Query Query::startAfter(const DocumentSnapshot& document) const
{
    return withStart(cursorAt(document, false));
}

Query Query::endAt(const DocumentSnapshot& document) const
{
    return withEnd(cursorAt(document, false));
}

Query Query::endBefore(const DocumentSnapshot& document) const
{
    return withEnd(cursorAt(document, true));
}

QCoro::Task<QuerySnapshot> Query::get(Source source) const
{
    return db_->getQuery(spec_, source);
}

QCoro::Task<int64_t> Query::count() const
{
    return db_->count(spec_);
}

ListenerRegistration Query::addSnapshotListener(std::function<void(const QuerySnapshot&)> onSnapshot,
                                                std::function<void(const FirestoreError&)> onError,
                                                ListenOptions options) const
{
    return db_->listen(spec_, options, std::move(onSnapshot), std::move(onError));
}

} // namespace merovin::firestore
