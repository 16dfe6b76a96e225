/*
 * Checks the local evaluation of structured queries on documents held in memory, with no database
 * or server involved. It builds up in layers: the total order of values, then single filters, then
 * which paths a query covers, and finally whole runs that combine scope, filter, order, cursors,
 * offset, limit and field selection. Later layers depend on earlier ones, so a fault in
 * compareValues can show up as failures in sorting and cursors too; look at the ValueOrder test
 * first.
 */
#include "platform/firebase/firestore/query_matcher.h"
#include "platform/firebase/firestore/value_order.h"

#include <gtest/gtest.h>
#include <limits>

using namespace merovin::firestore;

namespace {

const std::string kRoot = "projects/p/databases/(default)/documents";

// Documents land in "items", the collection that queryOf selects, unless a test names another one
// to put them out of scope.
Document doc(const std::string& id, Map fields, const std::string& collection = "items")
{
    return Document{kRoot + "/" + collection + "/" + id, std::move(fields), {}, {}};
}

// The `false` selects direct children of the parent only. Without arguments this is a plain query
// for the whole collection.
StructuredQuery queryOf(std::optional<Filter> where = std::nullopt, std::vector<Order> orderBy = {})
{
    StructuredQuery q;
    q.from = {{"items", false}};
    q.where = std::move(where);
    q.orderBy = std::move(orderBy);
    return q;
}

// Keeps the order of the results, unlike a set, because order is what most callers check.
std::vector<std::string> ids(const std::vector<Document>& documents)
{
    std::vector<std::string> out;
    for (const auto& d : documents) {
        out.push_back(d.name.substr(d.name.rfind('/') + 1));
    }
    return out;
}

FieldPath f(const char* path)
{
    return FieldPath::parse(path);
}

} // namespace

// The list fixes the order of types: null, booleans, numbers, timestamps, strings, bytes,
// references, geo points, arrays, maps. References compare segment by segment: "a" sorts before
// "a-b", although as plain text "a-b/c" would come before "a/b". Arrays compare element by element
// and then by length, so {1}, {1, 2}, {2}. Maps compare the key before the value, so {a: 2}
// precedes {b: 0}.
TEST(ValueOrder, OrdersAcrossAndWithinTypes)
{
    // NaN has a fixed place here, below negative infinity and above the booleans. Sorting needs
    // that, since the language's own comparisons with NaN are all false.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each value sorts strictly before the next.
    const std::vector<Value> ascending = {nullptr,
                                          false,
                                          true,
                                          nan,
                                          -std::numeric_limits<double>::infinity(),
                                          int64_t{-9223372036854775807LL - 1},
                                          -1.5,
                                          -1,
                                          0,
                                          0.5,
                                          1,
                                          1.5,
                                          9007199254740993LL,
                                          1e300,
                                          Timestamp{0, 1},
                                          Timestamp{1, 0},
                                          "",
                                          "A",
                                          "a",
                                          "é",
                                          Bytes{""},
                                          Bytes{"\x01"},
                                          Bytes{"\xff"},
                                          Reference{kRoot + "/a/b"},
                                          Reference{kRoot + "/a/b/c/d"},
                                          Reference{kRoot + "/a-b/c"},
                                          GeoPoint{-1, 5},
                                          GeoPoint{0, 0},
                                          GeoPoint{0, 1},
                                          Array{},
                                          Array{1},
                                          Array{1, 2},
                                          Array{2},
                                          Map{},
                                          Map{{"a", 1}},
                                          Map{{"a", 2}},
                                          Map{{"b", 0}}};
    // Compares every pair in both directions, not just neighbours, so an order that is
    // inconsistent between distant types is caught as well.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        // Also holds for NaN, which must equal itself here although `nan == nan` is false in C++.
        EXPECT_EQ(compareValues(ascending[i], ascending[i]), 0) << i;
        for (std::size_t j = i + 1; j < ascending.size(); ++j) {
            EXPECT_LT(compareValues(ascending[i], ascending[j]), 0) << i << " vs " << j;
            EXPECT_GT(compareValues(ascending[j], ascending[i]), 0) << j << " vs " << i;
        }
    }
    // Integers and doubles are equal when their numeric values are.
    EXPECT_TRUE(valuesEqual(1, 1.0));
    // The order in which map entries are given does not matter, and the numeric rule applies to
    // nested values too.
    EXPECT_TRUE(valuesEqual(Map{{"a", 1}, {"b", 2}}, Map{{"b", 2}, {"a", 1.0}}));
    // The integer is 2^53 + 1, which a double cannot hold and would round to 2^53. Converting it
    // to double before comparing would wrongly make the two equal.
    EXPECT_FALSE(valuesEqual(9007199254740993LL, 9007199254740992.0));
}

TEST(QueryMatcher, FieldFilters)
{
    // Holds one field for each kind of case, including an explicit null and a NaN. The name
    // "missing" is deliberately absent, because a null field and an absent one behave differently
    // under isNull.
    const Document d = doc("d", Map{{"n", 5},
                                    {"x", 2.5},
                                    {"s", "abc"},
                                    {"nil", nullptr},
                                    {"tags", Array{"a", "b", 3}},
                                    {"m", Map{{"k", "v"}}},
                                    {"nan", std::numeric_limits<double>::quiet_NaN()}});
    struct Case {
        Filter filter;
        bool matches;
    };
    // Some results are easy to break. notEqual and notIn reject null and absent fields, and a null
    // in the notIn list makes it match nothing. NaN sorts below 1 but is not lessThan 1.
    // arrayContains needs an array, so the string "abc" does not contain itself. The path m.k.z
    // leads through the string at m.k and therefore finds no value.
    const Case cases[] = {
        {Filter::onField(f("n"), FieldOperator::equal, 5.0), true},
        {Filter::onField(f("n"), FieldOperator::equal, "5"), false},
        {Filter::onField(f("n"), FieldOperator::notEqual, 4), true},
        {Filter::onField(f("n"), FieldOperator::notEqual, 5), false},
        {Filter::onField(f("nil"), FieldOperator::notEqual, 5), false},
        {Filter::onField(f("missing"), FieldOperator::notEqual, 5), false},
        {Filter::onField(f("n"), FieldOperator::lessThan, 5.5), true},
        {Filter::onField(f("n"), FieldOperator::lessThanOrEqual, 5), true},
        {Filter::onField(f("n"), FieldOperator::greaterThan, 5), false},
        {Filter::onField(f("n"), FieldOperator::greaterThanOrEqual, 5), true},
        {Filter::onField(f("n"), FieldOperator::lessThan, "z"), false}, // ranges stay within a type
        {Filter::onField(f("s"), FieldOperator::greaterThan, "abb"), true},
        {Filter::onField(f("nan"), FieldOperator::lessThan, 1), false},
        {Filter::onField(f("nan"), FieldOperator::equal, std::numeric_limits<double>::quiet_NaN()), true},
        {Filter::onField(f("m.k"), FieldOperator::equal, "v"), true},
        {Filter::onField(f("m.k.z"), FieldOperator::equal, "v"), false},
        {Filter::onField(f("tags"), FieldOperator::arrayContains, 3.0), true},
        {Filter::onField(f("tags"), FieldOperator::arrayContains, "c"), false},
        {Filter::onField(f("s"), FieldOperator::arrayContains, "abc"), false},
        {Filter::onField(f("tags"), FieldOperator::arrayContainsAny, Array{"z", "b"}), true},
        {Filter::onField(f("tags"), FieldOperator::arrayContainsAny, Array{"z"}), false},
        {Filter::onField(f("n"), FieldOperator::in, Array{1, 5}), true},
        {Filter::onField(f("n"), FieldOperator::in, Array{1, 2}), false},
        {Filter::onField(f("n"), FieldOperator::notIn, Array{1, 2}), true},
        {Filter::onField(f("n"), FieldOperator::notIn, Array{5}), false},
        {Filter::onField(f("nil"), FieldOperator::notIn, Array{1}), false},
        {Filter::onField(f("missing"), FieldOperator::notIn, Array{1}), false},
        {Filter::onField(f("n"), FieldOperator::notIn, Array{nullptr}), false},
        {Filter::onField(FieldPath::documentId(), FieldOperator::equal, Reference{kRoot + "/items/d"}), true},
        {Filter::unary(f("nil"), UnaryOperator::isNull), true},
        {Filter::unary(f("missing"), UnaryOperator::isNull), false},
        {Filter::unary(f("n"), UnaryOperator::isNotNull), true},
        {Filter::unary(f("nan"), UnaryOperator::isNan), true},
        {Filter::unary(f("n"), UnaryOperator::isNotNan), true},
        {Filter::composite(CompositeOperator::and_, {Filter::onField(f("n"), FieldOperator::equal, 5),
                                                     Filter::onField(f("s"), FieldOperator::equal, "x")}),
         false},
        {Filter::composite(CompositeOperator::or_, {Filter::onField(f("n"), FieldOperator::equal, 5),
                                                    Filter::onField(f("s"), FieldOperator::equal, "x")}),
         true},
    };
    // Filters are not printed on failure, so the message gives the position in the table, counted
    // from 0.
    int index = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(matchesFilter(d, c.filter), c.matches) << "case " << index;
        ++index;
    }
}

TEST(QueryMatcher, ScopeOfCollectionsAndDescendants)
{
    const std::vector<CollectionSelector> items{{"items", false}};
    // The `true` widens the selector to collections of that id at any depth below the parent.
    const std::vector<CollectionSelector> deep{{"items", true}};
    EXPECT_TRUE(inQueryScope(kRoot, items, kRoot + "/items/a"));
    EXPECT_FALSE(inQueryScope(kRoot, items, kRoot + "/other/a"));
    EXPECT_FALSE(inQueryScope(kRoot, items, kRoot + "/users/u/items/a"));
    EXPECT_TRUE(inQueryScope(kRoot, deep, kRoot + "/users/u/items/a"));
    // The parent may itself be a document, in which case the same selector covers its own
    // subcollection.
    EXPECT_TRUE(inQueryScope(kRoot + "/users/u", items, kRoot + "/users/u/items/a"));
    EXPECT_FALSE(inQueryScope(kRoot + "/users/u", items, kRoot + "/users/v/items/a"));
    // "users/u" is a textual prefix of "users/uu", so a prefix test has to include the slash after
    // the parent.
    EXPECT_FALSE(inQueryScope(kRoot + "/users/u", items, kRoot + "/users/uu/items/a"));
}

TEST(QueryMatcher, OrdersWithImplicitNameAndInequalityFieldsDroppingDocsWithoutThem)
{
    // "c" and "a" tie on n to show the order by name, "d" has no n, "e" holds a string among
    // numbers, and "x" lies in another collection. The input is unsorted so that a run which skips
    // sorting fails.
    std::vector<Document> docs = {doc("c", Map{{"n", 2}}),      doc("a", Map{{"n", 2}}),
                                  doc("b", Map{{"n", 1.5}}),    doc("d", Map{{"other", 1}}),
                                  doc("e", Map{{"n", "text"}}), doc("x", Map{{"n", 0}}, "elsewhere")};
    // With no order field nothing is required of a document, so "d" stays in and the name alone
    // decides.
    EXPECT_EQ(ids(runStructuredQuery(kRoot, queryOf(), docs)), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // "b" leads with 1.5, the tie at 2 goes by name, and the string sorts after the numbers. "d"
    // drops out because it lacks the field it would be sorted by.
    EXPECT_EQ(ids(runStructuredQuery(kRoot, queryOf(std::nullopt, {{f("n"), Direction::ascending}}), docs)),
              (std::vector<std::string>{"b", "a", "c", "e"}));
    // The implicit name order takes the direction of the last given one, so "c" now comes before
    // "a". A tie-break that always ascended would fail here.
    EXPECT_EQ(ids(runStructuredQuery(kRoot, queryOf(std::nullopt, {{f("n"), Direction::descending}}), docs)),
              (std::vector<std::string>{"e", "c", "a", "b"}));
    // An inequality orders by its field when no order is given.
    auto q = queryOf(Filter::onField(f("n"), FieldOperator::greaterThan, 1));
    // "e" is gone because a range filter stays within the type of its operand, and "d" because it
    // has no n.
    EXPECT_EQ(ids(runStructuredQuery(kRoot, q, docs)), (std::vector<std::string>{"b", "a", "c"}));
    // Shows the order the run above used: the inequality field first, then the document name.
    const auto orders = effectiveOrderBy(q);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].field, f("n"));
    EXPECT_TRUE(orders[1].field.isDocumentId());
    // Several order fields.
    std::vector<Document> two = {doc("1", Map{{"a", 1}, {"b", 2}}), doc("2", Map{{"a", 1}, {"b", 1}}),
                                 doc("3", Map{{"a", 0}, {"b", 9}})};
    // Descending a puts "1" and "2" ahead of "3"; ascending b then puts "2" (b = 1) before "1" (b
    // = 2).
    EXPECT_EQ(
        ids(runStructuredQuery(
            kRoot, queryOf(std::nullopt, {{f("a"), Direction::descending}, {f("b"), Direction::ascending}}), two)),
        (std::vector<std::string>{"2", "1", "3"}));
}

TEST(QueryMatcher, CursorsOffsetLimitAndSelect)
{
    std::vector<Document> docs;
    for (int i = 0; i < 10; ++i) {
        // Integer division gives each n to two neighbours: d0 and d1 have 0, d2 and d3 have 1, up
        // to d8 and d9 with 4. Cursors on n alone therefore always meet a tie.
        docs.push_back(doc("d" + std::to_string(i), Map{{"n", i / 2}, {"keep", i}, {"drop", "x"}}));
    }
    const std::vector<Order> byN = {{f("n"), Direction::ascending}};
    // A cursor's flag places it before (true) or after (false) the documents equal to its values.
    // A start with true includes them, while an end with true leaves them out.
    struct Case {
        std::optional<Cursor> startAt;
        std::optional<Cursor> endAt;
        std::vector<std::string> expected;
    };
    // Starting at n = 3 with true gives d6 onwards; with false it skips the pair d6 and d7. A
    // second cursor value applies to the implicit name order and can split a pair: after (1, d2)
    // and before (2, d5) leaves d3 and d4. The last case gives the name as a bare id instead of a
    // full reference.
    const Case cases[] = {
        {Cursor{{3}, true}, std::nullopt, {"d6", "d7", "d8", "d9"}},
        {Cursor{{3}, false}, std::nullopt, {"d8", "d9"}},
        {std::nullopt, Cursor{{1}, true}, {"d0", "d1"}},
        {std::nullopt, Cursor{{1}, false}, {"d0", "d1", "d2", "d3"}},
        {Cursor{{1, Reference{kRoot + "/items/d2"}}, false},
         Cursor{{2, Reference{kRoot + "/items/d5"}}, true},
         {"d3", "d4"}},
        {Cursor{{1, "d2"}, true}, Cursor{{1}, false}, {"d2", "d3"}},
    };
    for (const auto& c : cases) {
        // A new query for each case, so that no cursor carries over from the one before.
        auto q = queryOf(std::nullopt, byN);
        q.startAt = c.startAt;
        q.endAt = c.endAt;
        EXPECT_EQ(ids(runStructuredQuery(kRoot, q, docs)), c.expected);
    }
    // Descending on n also turns the names round: d9, d8, d7 and so on. Starting after n = 3
    // leaves d5, d4, d3, d2 and the rest; the offset drops d5 and the limit keeps d4 and d3.
    // Applying the limit before the offset would leave a single document.
    auto q = queryOf(std::nullopt, {{f("n"), Direction::descending}});
    q.startAt = Cursor{{3}, false};
    q.offset = 1;
    q.limit = 2;
    q.select = std::vector<FieldPath>{f("keep")};
    const auto results = runStructuredQuery(kRoot, q, docs);
    EXPECT_EQ(ids(results), (std::vector<std::string>{"d4", "d3"}));
    // Comparing the whole map shows that n is stripped even though the run sorted by it, so
    // selection has to come after ordering and cursors.
    EXPECT_EQ(results[0].fields, (Map{{"keep", 4}}));
}
