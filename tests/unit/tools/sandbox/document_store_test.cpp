/*
 * Checks how query filters become index conditions and how a SQLite-backed document store answers
 * them. The first two tests turn a filter into field conditions and compare them as text, while
 * the others write documents, read them back through such conditions and compare paths. Expected
 * vectors are compared element by element, so the order of conditions and of returned paths is
 * part of what is checked. Most store tests share a fixture that gives each of them a fresh
 * database. The last three open their own, two of them to put the database into an older state
 * before a store is constructed on it.
 */
#include "platform/firebase/firestore/structured_query.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/firestore/query_conjuncts.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace merovin::sandbox {
namespace {

using firestore::FieldOperator;
using firestore::FieldPath;
using firestore::Filter;

// Parsing the field text means a dot separates nested names and backticks keep a dot inside one
// name, so "customFields.isEmployeePass" is two segments and "`a.b`.c" is also two.
Filter on(const char* field, FieldOperator op, firestore::Value value)
{
    return Filter::onField(FieldPath::parse(field), op, std::move(value));
}

// Gives a condition one comparable text form: a value list as "color: red blue", a range as
// "scanTime: [100.000000, 200.500000]", with "-" for an open end. The text does not tell inclusive
// bounds from strict ones.
std::string describe(const FieldCondition& condition)
{
    std::string text = condition.field + ":";
    // A value list is tested first because it decides the form by itself; band and bounds matter
    // only for a condition without one.
    if (condition.oneOf) {
        for (const std::string& value : *condition.oneOf) {
            text += " " + value;
        }
        return text;
    }
    // Timestamp conditions keep their limits in earliest and latest, number conditions in min and
    // max, so the band has to pick which pair is printed.
    if (condition.band == IndexBand::timestamps) {
        const auto time = [](const std::optional<firestore::Timestamp>& value) {
            return value ? value->toRfc3339() : std::string("-");
        };
        return text + " [" + time(condition.earliest) + ", " + time(condition.latest) + "]";
    }
    const auto bound = [](const std::optional<double>& value) { return value ? std::to_string(*value) : "-"; };
    return text + " [" + bound(condition.min) + ", " + bound(condition.max) + "]";
}

// Keeps the order in which indexedConditions returns its results, which makes the expectations
// below sensitive to that order.
std::vector<std::string> describeAll(const std::optional<Filter>& where)
{
    std::vector<std::string> out;
    for (const FieldCondition& condition : indexedConditions(where)) {
        out.push_back(describe(condition));
    }
    return out;
}

// Covers which parts of an AND can narrow candidates. A part may be used only if every result has
// to meet it, since a condition that is too strict would lose results.
TEST(QueryConjuncts, OnlyWhatEveryResultMustSatisfyIsPushedDown)
{
    // The three scanTime limits merge into one range: of the lower limits 100 and 50 the tighter
    // 100 wins, and 200.5 is the only upper one. The strict "greater than 100" is carried as a
    // plain bound of 100, so a range may admit a value at its edge that the filter itself rejects.
    // Equality with the number 3 becomes the range from 3 to 3.
    const Filter where = Filter::composite(
        firestore::CompositeOperator::and_,
        {on("userId", FieldOperator::equal, "u1"), on("scanTime", FieldOperator::greaterThan, 100),
         on("scanTime", FieldOperator::lessThanOrEqual, 200.5), on("scanTime", FieldOperator::greaterThanOrEqual, 50),
         on("color", FieldOperator::in, firestore::Array{"red", "blue"}), on("size", FieldOperator::equal, 3),
         on("isValid", FieldOperator::equal, true), on("tags", FieldOperator::arrayContains, "a"),
         on("name", FieldOperator::notEqual, "x"),
         Filter::composite(firestore::CompositeOperator::or_,
                           {on("passId", FieldOperator::equal, "p1"), on("passId", FieldOperator::equal, "p2")})});
    // String conditions are expected ahead of ranges, which is why color comes before scanTime
    // although the filter names it later.
    EXPECT_EQ(describeAll(where),
              (std::vector<std::string>{"userId: u1", "color: red blue", "scanTime: [100.000000, 200.500000]",
                                        "size: [3.000000, 3.000000]"}))
        << "an OR, a boolean, array-contains and != narrow nothing";
    EXPECT_EQ(requiredStrings(where, "userId"), std::vector<std::string>{"u1"});
    // Each branch of the OR asks for a different passId, so neither value is required and the
    // result is empty rather than a list of both.
    EXPECT_FALSE(requiredStrings(where, "passId"));
    EXPECT_TRUE(describeAll(std::nullopt).empty());
    // Keeping just "p1" from this list would drop documents whose passId is 7, so the whole
    // condition has to be left out.
    EXPECT_TRUE(describeAll(on("passId", FieldOperator::in, firestore::Array{"p1", 7})).empty())
        << "a list of mixed types is not asked of the index";
}

// Covers field names and value types: nested and quoted paths must come back in the same written
// form, and limits of different types on one field must not be merged.
TEST(QueryConjuncts, NestedFieldsAndTimestampsArePushedDownByTheirCanonicalPath)
{
    const firestore::Timestamp march{1'740'783'600, 0};
    const firestore::Timestamp april{1'743'458'400, 0};
    // createdAt is limited by two timestamps and by the number 5. The timestamps form one range
    // and the number forms another with an open lower end, giving two conditions for the same
    // field.
    const Filter where = Filter::composite(
        firestore::CompositeOperator::and_,
        {on("customFields.isEmployeePass", FieldOperator::equal, "true"),
         on("createdAt", FieldOperator::greaterThanOrEqual, march), on("createdAt", FieldOperator::lessThan, april),
         on("createdAt", FieldOperator::lessThan, 5), on("`a.b`.c", FieldOperator::equal, "x")});
    EXPECT_EQ(describeAll(where), (std::vector<std::string>{"customFields.isEmployeePass: true", "`a.b`.c: x",
                                                            "createdAt: [2025-02-28T23:00:00Z, 2025-03-31T22:00:00Z]",
                                                            "createdAt: [-, 5.000000]"}))
        << "a timestamp and a number bound the field apart";
}

// Members are constructed in declaration order and destroyed in reverse: the folder must exist
// before the database opens in it, and the store and database must be gone before the folder is
// removed. GoogleTest builds a new fixture object for each test, so no rows carry over.
class DocumentStoreTest : public ::testing::Test {
protected:
    // Writes with fixed times and without naming the previously stored fields. Tests that exercise
    // the two-argument form call store_.put directly.
    void put(const std::string& path, firestore::Map fields) { store_.put({path, std::move(fields), {1, 0}, {1, 0}}); }
    // Keeps the order of the documents, so comparing the result also checks how the store sorted
    // them.
    static std::vector<std::string> paths(const std::vector<StoredDocument>& documents)
    {
        std::vector<std::string> out;
        for (const StoredDocument& document : documents) {
            out.push_back(document.path);
        }
        return out;
    }
    // An empty value list is still a list and differs from having none: it makes a condition that
    // no document can meet.
    static FieldCondition strings(std::string field, std::vector<std::string> values)
    {
        return {std::move(field), std::move(values), std::nullopt, std::nullopt};
    }
    // Leaves the band and the timestamp limits at their defaults, which the tests rely on to mean
    // the number band. An absent bound leaves that end open.
    static FieldCondition numbers(std::string field, std::optional<double> min, std::optional<double> max)
    {
        return {std::move(field), std::nullopt, min, max};
    }

    QTemporaryDir folder_;
    SqliteDatabase db_{folder_.path() + QStringLiteral("/t.sqlite")};
    DocumentStore store_{db_};
};

// The documents differ from one another in one respect at a time, so each expectation shows which
// condition kept a document out.
TEST_F(DocumentStoreTest, CandidatesNarrowByAnyFieldOfAnyNumericType)
{
    put("scan_events/a", {{"userId", "u1"}, {"passId", "p1"}, {"scanTime", 150}});
    put("scan_events/b", {{"userId", "u1"}, {"passId", "p1"}, {"scanTime", 175.5}});
    put("scan_events/c", {{"userId", "u1"}, {"passId", "p2"}, {"scanTime", 160}});
    put("scan_events/d", {{"userId", "u2"}, {"passId", "p1"}, {"scanTime", 160}});
    // Holds a timestamp of 150 seconds, which lies numerically inside the range 100 to 200 but
    // must not be found by a number condition.
    put("scan_events/e", {{"userId", "u1"}, {"passId", "p1"}, {"scanTime", firestore::Timestamp{150, 0}}});
    put("scan_events/f", {{"userId", "u1"}, {"passId", "p1"}, {"scanTime", "160"}});
    // Same collection id but under a parent document. Reads of the top-level "scan_events" must
    // leave it out, which is why the unfiltered count further down is 6 and not 7.
    put("users/u1/scan_events/g", {{"userId", "u1"}, {"passId", "p1"}, {"scanTime", 150}});

    // All three conditions must hold together: c fails on passId, d on userId, and e and f on the
    // type of scanTime, leaving the integer 150 and the fractional 175.5.
    const CandidateFilter filter{{strings("userId", {"u1"}), strings("passId", {"p1"}), numbers("scanTime", 100, 200)}};
    EXPECT_EQ(paths(store_.candidates("scan_events", filter)),
              (std::vector<std::string>{"scan_events/a", "scan_events/b"}));
    EXPECT_EQ(paths(store_.candidates("scan_events", {{numbers("scanTime", 160, 160)}})),
              (std::vector<std::string>{"scan_events/c", "scan_events/d"}))
        << "a number never matches text, text never a number";
    EXPECT_EQ(paths(store_.candidates("scan_events", {{strings("scanTime", {"160"})}})),
              (std::vector<std::string>{"scan_events/f"}));
    // SQLite ranks text above every number, so a lower bound alone could let the text "160"
    // through; the range has to stay within numbers even when its upper end is open.
    EXPECT_EQ(paths(store_.candidates("scan_events", {{numbers("scanTime", 170, std::nullopt)}})),
              (std::vector<std::string>{"scan_events/b"}))
        << "an open upper bound still leaves strings out";
    // No accepted values means no documents, whereas the empty filter on the next line means no
    // restriction.
    EXPECT_EQ(paths(store_.candidates("scan_events", {{strings("userId", {})}})), std::vector<std::string>{});
    EXPECT_EQ(store_.candidates("scan_events", {}).size(), 6u);
    // users/u1 was never written as a document; its subcollection is found from the path of the
    // document below it.
    EXPECT_EQ(store_.collectionIds("users/u1"), (std::vector<std::string>{"scan_events"}));
}

// Index rows must follow the document on both routes: m1 loses its old values through a rewrite,
// m2 through removal. A leftover row on either would make one of the empty expectations fail.
TEST_F(DocumentStoreTest, RewrittenAndRemovedDocumentsLeaveNoStaleIndexRows)
{
    put("members/m1", {{"userId", "u1"}, {"tier", "gold"}});
    put("members/m1", {{"userId", "u2"}});
    put("members/m2", {{"userId", "u1"}, {"tier", "gold"}});
    store_.remove("members/m2");
    EXPECT_TRUE(store_.candidates("members", {{strings("userId", {"u1"})}}).empty());
    EXPECT_TRUE(store_.candidates("members", {{strings("tier", {"gold"})}}).empty());
    EXPECT_EQ(paths(store_.candidates("members", {{strings("userId", {"u2"})}})),
              (std::vector<std::string>{"members/m1"}));
}

// Passes the fields already held along with the new ones, so the store can work from the
// difference. The fields cover each outcome: userId and visits stay, tier changes, note disappears
// and since is new.
TEST_F(DocumentStoreTest, AWriteThatNamesTheStoredFieldsReindexesOnlyWhatChangedAndLeavesNoStaleRows)
{
    const firestore::Map stored{{"userId", "u1"}, {"tier", "gold"}, {"visits", 3}, {"note", "a"}};
    put("members/m1", stored);
    const firestore::Map next{{"userId", "u1"}, {"tier", "silver"}, {"visits", 3}, {"since", 2020}};
    // The second argument is the map written just before. It has to match what the store holds,
    // because index rows can be judged unchanged or outdated only against the true previous
    // values.
    store_.put({"members/m1", next, {1, 0}, {2, 0}}, &stored);

    EXPECT_EQ(paths(store_.candidates("members", {{strings("userId", {"u1"})}})),
              std::vector<std::string>{"members/m1"})
        << "kept";
    EXPECT_EQ(paths(store_.candidates("members", {{numbers("visits", 3, 3)}})), std::vector<std::string>{"members/m1"});
    EXPECT_TRUE(store_.candidates("members", {{strings("tier", {"gold"})}}).empty()) << "changed";
    EXPECT_EQ(paths(store_.candidates("members", {{strings("tier", {"silver"})}})),
              std::vector<std::string>{"members/m1"});
    EXPECT_TRUE(store_.candidates("members", {{strings("note", {"a"})}}).empty()) << "removed";
    EXPECT_EQ(paths(store_.candidates("members", {{numbers("since", 2020, 2020)}})),
              std::vector<std::string>{"members/m1"})
        << "added";
    // Asserted rather than expected, because the next line dereferences the result and the test
    // must stop here if the document is absent.
    ASSERT_TRUE(store_.get("members/m1"));
    EXPECT_EQ(store_.get("members/m1")->fields, next);
}

// Pages are continued from the last row's value and path together. The value alone would not do,
// since two documents can share it and one could be skipped or repeated.
TEST_F(DocumentStoreTest, OrderedReadsPageThroughOneFieldAndThenThePath)
{
    // Integer division pairs the documents: e0 and e1 get 100, e2 and e3 get 110, e4 and e5 get
    // 120. Odd numbers belong to u1, so that account has one document at each value.
    for (int i = 0; i < 6; ++i) {
        put("scan_events/e" + std::to_string(i), {{"userId", i % 2 ? "u1" : "u2"}, {"scanTime", 100 + (i / 2) * 10}});
    }
    // Three documents outside the number order, each in its own way: no scanTime at all, a string
    // and a boolean.
    put("scan_events/none", {{"userId", "u1"}});
    put("scan_events/text", {{"userId", "u1"}, {"scanTime", "late"}});
    put("scan_events/flag", {{"userId", "u1"}, {"scanTime", true}});
    const CandidateFilter mine{{strings("userId", {"u1"})}};

    EXPECT_EQ(paths(store_.candidatesInOrder("scan_events", mine, "scanTime", true, std::nullopt, 2)),
              (std::vector<std::string>{"scan_events/e5", "scan_events/e3"}));
    // The key names the last row already seen and is itself excluded. Going down from 110 at e3,
    // u1 has only e1 at 100 left, so one row comes back although the limit is 5.
    EXPECT_EQ(paths(store_.candidatesInOrder("scan_events", mine, "scanTime", true,
                                             DocumentStore::OrderKey{110, "scan_events/e3"}, 5)),
              (std::vector<std::string>{"scan_events/e1"}));
    // e3 has the same 110 as the key but a later path, so it comes next, followed by e4 at 120.
    EXPECT_EQ(paths(store_.candidatesInOrder("scan_events", {}, "scanTime", false,
                                             DocumentStore::OrderKey{110, "scan_events/e2"}, 2)),
              (std::vector<std::string>{"scan_events/e3", "scan_events/e4"}))
        << "equal values continue by path";
    EXPECT_EQ(paths(store_.candidatesInOrder("scan_events", {{numbers("scanTime", std::nullopt, 115)}}, "scanTime",
                                             false, std::nullopt, 10)),
              (std::vector<std::string>{"scan_events/e0", "scan_events/e1", "scan_events/e2", "scan_events/e3"}));
    // Complements the ordered read: it returns documents that have the field with a value of
    // another type, so a caller can account for those the number order passes over.
    EXPECT_EQ(paths(store_.candidatesOutsideBand("scan_events", mine, "scanTime")),
              (std::vector<std::string>{"scan_events/flag", "scan_events/text"}))
        << "a row without the field has no place in an order by it";
    // A number range on the ordering field already excludes every value of another type, so
    // nothing can be left outside the band.
    EXPECT_TRUE(
        store_.candidatesOutsideBand("scan_events", {{numbers("scanTime", 0, std::nullopt)}}, "scanTime").empty());
}

// Covers values inside maps, which are indexed under their full path. Replacing or dropping a map
// must therefore clear the rows of everything that was nested in it.
TEST_F(DocumentStoreTest, NestedFieldsNarrowAndLeaveNoStaleRowsWhenTheirMapChanges)
{
    const firestore::Map staff{{"userId", "u1"}, {"customFields", firestore::Map{{"isEmployeePass", "true"}}}};
    put("passes/p1", staff);
    put("passes/p2", {{"userId", "u1"}, {"customFields", firestore::Map{{"isEmployeePass", "false"}}}});
    // One top-level field whose name contains a dot, not a map. It must answer only to the quoted
    // path, and p1 and p4 only to the unquoted one.
    put("passes/p3", {{"userId", "u1"}, {"customFields.isEmployeePass", "true"}});
    put("passes/p4", {{"userId", "u1"},
                      {"deep", firestore::Map{{"a", firestore::Map{{"b", 7}}}}},
                      {"customFields", firestore::Map{{"isEmployeePass", "true"}}}});
    const CandidateFilter employees{{strings("userId", {"u1"}), strings("customFields.isEmployeePass", {"true"})}};
    EXPECT_EQ(paths(store_.candidates("passes", employees)), (std::vector<std::string>{"passes/p1", "passes/p4"}));
    EXPECT_EQ(paths(store_.candidates("passes", {{strings("`customFields.isEmployeePass`", {"true"})}})),
              std::vector<std::string>{"passes/p3"})
        << "a top-level name with a dot is its own field";
    EXPECT_EQ(paths(store_.candidates("passes", {{numbers("deep.a.b", 7, 7)}})), std::vector<std::string>{"passes/p4"});

    const firestore::Map demoted{{"userId", "u1"}, {"customFields", firestore::Map{{"validUntil", "2030-01-01"}}}};
    // p1 is rewritten with its previous fields given and p4 on the next line without them, so both
    // ways of writing are checked. In p4 the map also becomes a plain string and the two-level
    // "deep" map vanishes.
    store_.put({"passes/p1", demoted, {1, 0}, {2, 0}}, &staff);
    put("passes/p4", {{"userId", "u1"}, {"customFields", "none"}});
    EXPECT_TRUE(store_.candidates("passes", employees).empty()) << "rewritten maps leave no rows of their old keys";
    EXPECT_TRUE(store_.candidates("passes", {{numbers("deep.a.b", 7, 7)}}).empty());
    EXPECT_EQ(paths(store_.candidates("passes", {{strings("customFields.validUntil", {"2030-01-01"})}})),
              std::vector<std::string>{"passes/p1"});
}

// Timestamps form a band of their own: range conditions, ordering and paging must work within it
// without mixing in numbers, strings or maps under the same field.
TEST_F(DocumentStoreTest, TimestampsNarrowAndOrderByTimeApartFromNumbers)
{
    const auto at = [](std::int64_t seconds, std::int32_t nanos = 0) { return firestore::Timestamp{seconds, nanos}; };
    put("invoices/before", {{"userId", "u1"}, {"createdAt", at(-5)}});
    put("invoices/first", {{"userId", "u1"}, {"createdAt", at(1000)}});
    // One nanosecond before the 2000 of the next document. The range ending here must include this
    // one and exclude that one, so the index has to keep full nanosecond precision.
    put("invoices/last", {{"userId", "u1"}, {"createdAt", at(1999, 999'999'999)}});
    put("invoices/next", {{"userId", "u1"}, {"createdAt", at(2000)}});
    put("invoices/number", {{"userId", "u1"}, {"createdAt", 1500}});
    put("invoices/text", {{"userId", "u1"}, {"createdAt", "1500"}});
    put("invoices/map", {{"userId", "u1"}, {"createdAt", firestore::Map{}}});
    // Fills the condition by position: no value list and no number bounds, then the band and its
    // two limits. The band must be given even when both limits are absent, or an open range would
    // mean numbers.
    const auto times = [](std::optional<firestore::Timestamp> earliest, std::optional<firestore::Timestamp> latest) {
        return FieldCondition{"createdAt",           std::nullopt,        std::nullopt,     std::nullopt,
                              IndexBand::timestamps, std::move(earliest), std::move(latest)};
    };
    EXPECT_EQ(paths(store_.candidates("invoices", {{times(at(1000), at(1999, 999'999'999))}})),
              (std::vector<std::string>{"invoices/first", "invoices/last"}));
    EXPECT_EQ(paths(store_.candidates("invoices", {{times(std::nullopt, std::nullopt)}})),
              (std::vector<std::string>{"invoices/before", "invoices/first", "invoices/last", "invoices/next"}))
        << "an open range holds every timestamp and nothing else";
    EXPECT_EQ(paths(store_.candidates("invoices", {{numbers("createdAt", std::nullopt, std::nullopt)}})),
              std::vector<std::string>{"invoices/number"});

    const CandidateFilter mine{{strings("userId", {"u1"})}};
    // With both numbers and timestamps present, the single number decides the band. Once it is
    // removed the timestamps take over, although a string and a map are still there.
    EXPECT_EQ(store_.orderBandOf("invoices", mine, "createdAt"), IndexBand::numbers) << "a number is there";
    // The expectations after this line depend on the removal: invoices/number would otherwise also
    // be listed among the documents outside the timestamp band.
    store_.remove("invoices/number");
    EXPECT_EQ(store_.orderBandOf("invoices", mine, "createdAt"), IndexBand::timestamps);
    EXPECT_EQ(
        paths(store_.candidatesInOrder("invoices", mine, "createdAt", true, std::nullopt, 2, IndexBand::timestamps)),
        (std::vector<std::string>{"invoices/next", "invoices/last"}));
    // Starts after the document at 1000 seconds, so "before" at -5 stays behind the key and the
    // two later ones follow in rising order.
    EXPECT_EQ(
        paths(store_.candidatesInOrder("invoices", mine, "createdAt", false,
                                       DocumentStore::OrderKey{at(1000), "invoices/first"}, 5, IndexBand::timestamps)),
        (std::vector<std::string>{"invoices/last", "invoices/next"}));
    EXPECT_EQ(paths(store_.candidatesOutsideBand("invoices", mine, "createdAt", IndexBand::timestamps)),
              (std::vector<std::string>{"invoices/map", "invoices/text"}));
}

// Compares ordered, limited reads with a plain read that is sorted and cut here, so the result
// must not depend on how selective the conditions are or which of them the lookup starts from.
TEST_F(DocumentStoreTest, OrderedReadsAnswerTheSameWhicheverConditionDrivesThem)
{
    // 400 events of two accounts; pass p7 has 3 of them, the rest spread over 40 passes.
    for (int i = 0; i < 400; ++i) {
        // Adding 1000 keeps every name at four digits, so path order equals number order. Since 37
        // and 400 share no factor, the times are all different and run from 9601 to 10000 in
        // scattered order. Pass p7 falls on i = 7, 138 and 269, all of account u1, with times
        // 9741, 9694 and 9647.
        put("scan_events/e" + std::to_string(1000 + i),
            {{"userId", i % 4 ? "u1" : "u2"},
             {"passId", i % 131 == 7 ? "p7" : "p" + std::to_string(i % 40 + 100)},
             {"scanTime", 10'000 - (i * 37) % 400}});
    }
    struct Case {
        const char* name;
        CandidateFilter filter;
        int limit;
    };
    // The limits lie on both sides of the number of matches: p7 has three events, so a limit of 2
    // cuts the list and a limit of 10 must return just three.
    const Case cases[] = {
        {"a selective pass", {{strings("userId", {"u1"}), strings("passId", {"p7"})}}, 2},
        {"a selective pass, more than it has", {{strings("passId", {"p7"})}}, 10},
        {"a broad account", {{strings("userId", {"u1"})}}, 5},
        {"a broad account within a range", {{strings("userId", {"u1"}), numbers("scanTime", 9'700, 9'900)}}, 40},
        {"nothing", {}, 3},
    };
    for (const Case& c : cases) {
        // The expected rows: every candidate, sorted by time and then path, newest first.
        std::vector<StoredDocument> all = store_.candidates("scan_events", c.filter);
        std::sort(all.begin(), all.end(), [](const StoredDocument& a, const StoredDocument& b) {
            const double x = a.fields.find("scanTime")->asNumber();
            const double y = b.fields.find("scanTime")->asNumber();
            return x != y ? x > y : a.path > b.path;
        });
        // Takes the smaller of the two sizes, because resizing to a limit above the number of
        // matches would append empty documents to the expected rows.
        all.resize(std::min<std::size_t>(all.size(), c.limit));
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(paths(store_.candidatesInOrder("scan_events", c.filter, "scanTime", true, std::nullopt, c.limit)),
                      paths(all))
                << c.name << (round ? " after a write" : "");
            // Changes the collection between the rounds without changing the answer: u3 matches
            // none of the account or pass conditions, and time 1 sorts behind every event when no
            // condition is given.
            put("scan_events/other" + std::to_string(round), {{"userId", "u3"}, {"scanTime", 1}});
        }
    }
}

// Builds a documents table by hand, with one row and no field index, before a store is
// constructed. The constructor has to derive the index from the stored JSON, or m1 could not be
// found.
TEST(DocumentStore, AnOlderDataFolderIsIndexedOnOpen)
{
    QTemporaryDir folder;
    SqliteDatabase db(folder.path() + QStringLiteral("/t.sqlite"));
    db.exec("CREATE TABLE documents(path TEXT PRIMARY KEY, collection TEXT NOT NULL, user_id TEXT, pass_id TEXT, "
            "member_id TEXT, scan_time NUMERIC, fields TEXT NOT NULL, create_ns INTEGER NOT NULL, "
            "update_ns INTEGER NOT NULL)");
    db.exec(R"(INSERT INTO documents(path, collection, user_id, fields, create_ns, update_ns) VALUES
            ('members/m1', 'members', 'u1', '{"userId":{"stringValue":"u1"}}', 1, 1))");
    DocumentStore store(db);
    ASSERT_EQ(store.candidates("members", {{{"userId", std::vector<std::string>{"u1"}, {}, {}}}}).size(), 1u);
    // A write after the upgrade shows that the converted table also accepts new documents and that
    // old and new ones are found together.
    store.put({"members/m2", {{"userId", "u1"}}, {1, 0}, {1, 0}});
    EXPECT_EQ(store.candidates("members", {{{"userId", std::vector<std::string>{"u1"}, {}, {}}}}).size(), 2u);
}

// Recreates an index without rows for nested fields: a store writes a document, the nested rows
// are deleted and the version is set back. The document row stays, so the index can be rebuilt
// from it.
TEST(DocumentStore, AFolderIndexedBeforeNestedFieldsIsIndexedAgainOnOpen)
{
    QTemporaryDir folder;
    SqliteDatabase db(folder.path() + QStringLiteral("/t.sqlite"));
    const FieldCondition employees{"customFields.isEmployeePass", std::vector<std::string>{"true"}, {}, {}};
    {
        DocumentStore store(db);
        store.put({"passes/p1", {{"customFields", firestore::Map{{"isEmployeePass", "true"}}}}, {1, 0}, {1, 0}});
    }
    db.exec("DELETE FROM field_index WHERE field <> 'customFields'");
    // The version number is kept in the database itself, so the second store can read it when it
    // opens. Expecting a match afterwards means that 2 has to count as out of date.
    db.exec("PRAGMA user_version = 2");
    DocumentStore store(db);
    EXPECT_EQ(store.candidates("passes", {{employees}}).size(), 1u);
}

// The parent's id is two characters but four bytes in UTF-8. Cutting the collection id out of a
// path with an offset counted in one unit and applied in the other would give wrong names.
TEST(DocumentStore, CollectionIdsBelowANonAsciiParent)
{
    QTemporaryDir folder;
    SqliteDatabase db(folder.path() + QStringLiteral("/t.sqlite"));
    DocumentStore store(db);
    store.put({"users/\u00fc\u00df/cards/c1", {}, {1, 0}, {1, 0}});
    store.put({"users/\u00fc\u00df/notes/n1", {}, {1, 0}, {1, 0}});
    // This parent's id is the beginning of the other one, so the two must be told apart at the
    // slash. The shared id "cards" still appears once in the result.
    store.put({"users/\u00fc/cards/c2", {}, {1, 0}, {1, 0}});
    EXPECT_EQ(store.collectionIds("users/\u00fc\u00df"), (std::vector<std::string>{"cards", "notes"}));
}

} // namespace
} // namespace merovin::sandbox
