#include "platform/firebase/documents/resource_path.h"
#include "platform/firebase/firestore/query_matcher.h"
#include "platform/firebase/firestore/query_spec.h"

#include <gtest/gtest.h>

using namespace merovin::firestore;

TEST(ResourcePath, ParsesAndRefusesPaths)
{
    const auto path = ResourcePath::tryParse("/users/u1/cards/c7/");
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->isDocument());
    EXPECT_EQ(path->text(), "users/u1/cards/c7");
    EXPECT_EQ(path->parent().text(), "users/u1/cards");
    EXPECT_TRUE(path->parent().isCollection());
    for (const char* bad : {"a//b", "a/./b", "a/..", ".."}) {
        EXPECT_FALSE(ResourcePath::tryParse(bad)) << bad;
    }
    const DatabaseId db{"p", "(default)"};
    EXPECT_EQ(db.resourceName(*path), "projects/p/databases/(default)/documents/users/u1/cards/c7");
    EXPECT_EQ(db.pathOf("projects/p/databases/(default)/documents/users/u1"), ResourcePath({"users", "u1"}));
    EXPECT_FALSE(db.pathOf("projects/other/databases/(default)/documents/users/u1"));
    EXPECT_FALSE(parseResourceName("projects/p/databases/(default)/nothing/users"));
}

TEST(QuerySpec, LimitToLastReversesOrderAndCursorsOnTheWire)
{
    QuerySpec spec;
    spec.query.from = {{"items", false}};
    spec.query.orderBy = {{FieldPath::parse("n"), Direction::ascending}};
    spec.query.startAt = Cursor{{1}, true}; // start at 1
    spec.query.endAt = Cursor{{9}, true};   // end before 9
    spec.query.limit = 2;
    spec.limitToLast = true;
    const StructuredQuery wire = spec.wireQuery();
    ASSERT_EQ(wire.orderBy.size(), 2u);
    EXPECT_EQ(wire.orderBy[0].direction, Direction::descending);
    EXPECT_TRUE(wire.orderBy[1].field.isDocumentId());
    EXPECT_EQ(wire.orderBy[1].direction, Direction::descending);
    EXPECT_EQ(wire.startAt, (Cursor{{9}, false})); // start after 9
    EXPECT_EQ(wire.endAt, (Cursor{{1}, false}));   // end at 1
    EXPECT_EQ(wire.limit, 2);
    const QuerySpec firstN{spec.parent, spec.query, false};
    EXPECT_NE(spec.key(), firstN.key());
}
