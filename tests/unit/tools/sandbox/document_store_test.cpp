#include "platform/firebase/firestore/structured_query.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/firestore/query_conjuncts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin::sandbox {
namespace {

using firestore::FieldOperator;
using firestore::FieldPath;
using firestore::Filter;

Filter on(const char* field, FieldOperator op, firestore::Value value)
{
    return Filter::onField(FieldPath::parse(field), op, std::move(value));
}

TEST(QueryConjuncts, OnlyWhatEveryResultMustSatisfyIsPushedDown)
{
    const Filter where = Filter::composite(
        firestore::CompositeOperator::and_,
        {on("userId", FieldOperator::equal, "u1"), on("scanTime", FieldOperator::greaterThan, 100),
         on("scanTime", FieldOperator::lessThanOrEqual, 200.5), on("scanTime", FieldOperator::greaterThanOrEqual, 50),
         Filter::composite(firestore::CompositeOperator::or_,
                           {on("passId", FieldOperator::equal, "p1"), on("passId", FieldOperator::equal, "p2")})});
    EXPECT_EQ(requiredStrings(where, "userId"), std::vector<std::string>{"u1"});
    EXPECT_FALSE(requiredStrings(where, "passId")) << "an OR constrains nothing on its own";
    const NumericBounds bounds = numericBounds(where, "scanTime");
    EXPECT_EQ(bounds.min, 100.0);
    EXPECT_EQ(bounds.max, 200.5);
    EXPECT_FALSE(numericBounds(where, "other").min);
    EXPECT_FALSE(requiredStrings(std::nullopt, "userId"));
    EXPECT_FALSE(requiredStrings(on("passId", FieldOperator::in, firestore::Array{"p1", 7}), "passId"))
        << "a number in the list matches rows the string column does not hold";
    EXPECT_FALSE(requiredStrings(on("userId.nested", FieldOperator::equal, "u1"), "userId"));
}

TEST(DocumentStore, CandidatesNarrowByIndexedColumnsOfAnyNumericType)
{
    QTemporaryDir folder;
    SqliteDatabase db(folder.path() + QStringLiteral("/t.sqlite"));
    DocumentStore store(db);
    const auto put = [&](const std::string& path, firestore::Map fields) {
        store.put({path, std::move(fields), {1, 0}, {1, 0}});
    };
    put("scan_events/a", {{"userId", "u1"}, {"passId", "p1"}, {"scanTime", 150}});
    put("scan_events/b", {{"userId", "u1"}, {"passId", "p1"}, {"scanTime", 175.5}});
    put("scan_events/c", {{"userId", "u1"}, {"passId", "p2"}, {"scanTime", 160}});
    put("scan_events/d", {{"userId", "u2"}, {"passId", "p1"}, {"scanTime", 160}});
    put("scan_events/e", {{"userId", "u1"}, {"passId", "p1"}, {"scanTime", firestore::Timestamp{150, 0}}});
    put("users/u1/scan_events/f", {{"userId", "u1"}, {"passId", "p1"}, {"scanTime", 150}});

    CandidateFilter filter;
    filter.userIds = std::vector<std::string>{"u1"};
    filter.passIds = std::vector<std::string>{"p1"};
    filter.scanTimeMin = 100;
    filter.scanTimeMax = 200;
    std::vector<std::string> paths;
    for (const StoredDocument& document : store.candidates("scan_events", filter))
        paths.push_back(document.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"scan_events/a", "scan_events/b"}));
    EXPECT_EQ(store.candidates("scan_events", {}).size(), 5u);
    EXPECT_EQ(store.collectionIds("users/u1"), (std::vector<std::string>{"scan_events"}));
}

TEST(DocumentStore, CollectionIdsBelowANonAsciiParent)
{
    QTemporaryDir folder;
    SqliteDatabase db(folder.path() + QStringLiteral("/t.sqlite"));
    DocumentStore store(db);
    store.put({"users/\u00fc\u00df/cards/c1", {}, {1, 0}, {1, 0}});
    store.put({"users/\u00fc\u00df/notes/n1", {}, {1, 0}, {1, 0}});
    store.put({"users/\u00fc/cards/c2", {}, {1, 0}, {1, 0}});
    EXPECT_EQ(store.collectionIds("users/\u00fc\u00df"), (std::vector<std::string>{"cards", "notes"}));
}

} // namespace
} // namespace merovin::sandbox
