/*
 * Checks how a Member is read from a store document and how it decides whom it belongs to. Each
 * test passes an id and a field map to fromDocument, then looks at the typed fields and at record,
 * the raw map kept beside them. The last test feeds in values of the wrong kind, which must be
 * refused rather than read as missing.
 */
#include "app/models/member.h"
#include "tests/support/malformed_documents.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

TEST(Member, ReadsItsOwnerTemplateAndNamesAndKeepsEveryFieldWithTheId)
{
    const Member member = Member::fromDocument(
        QStringLiteral("m1"), Map{{"userId", "acct"}, {"templateId", "tpl"}, {"name", "Ana"}, {"goal", "run"}});
    EXPECT_EQ(member.id, QStringLiteral("m1"));
    EXPECT_EQ(member.accountId, QStringLiteral("acct"));
    EXPECT_EQ(member.templateId, QStringLiteral("tpl"));
    EXPECT_EQ(member.nameOrFullName(), QStringLiteral("Ana"));
    // The input map has no id field, so fromDocument has to put the id into record itself.
    EXPECT_EQ(recordString(member.record, "id"), QStringLiteral("m1"));
    EXPECT_EQ(recordString(member.record, "goal"), QStringLiteral("run"));

    // A null templateId and an absent userId both become an empty optional; neither counts as a
    // wrong kind.
    const Member bare = Member::fromDocument(QStringLiteral("m2"), Map{{"templateId", Value()}});
    EXPECT_FALSE(bare.accountId.has_value());
    EXPECT_FALSE(bare.templateId.has_value()) << "null reads as none";
    EXPECT_FALSE(bare.nameOrFullName().has_value());

    const Member full = Member::fromDocument(QStringLiteral("m3"), Map{{"fullName", "Ana Horvat"}});
    // Only nameOrFullName falls back to the full name; name itself stays empty.
    EXPECT_FALSE(full.name.has_value());
    EXPECT_EQ(full.nameOrFullName(), QStringLiteral("Ana Horvat")) << "the full name stands in for a missing name";
}

TEST(Member, BelongsOnlyToTheAccountThatHoldsIt)
{
    const Member held = Member::fromDocument(QStringLiteral("m"), Map{{"userId", "acct"}});
    const Member ownerless = Member::fromDocument(QStringLiteral("m"), Map{});
    EXPECT_TRUE(held.belongsTo(QStringLiteral("acct")));
    EXPECT_FALSE(held.belongsTo(QStringLiteral("other")));
    EXPECT_FALSE(held.belongsTo(std::nullopt)) << "signed out: nobody's";
    EXPECT_FALSE(ownerless.belongsTo(QStringLiteral("acct")));
}

TEST(Member, AFieldOfTheWrongKindNamesTheCollectionAndTheField)
{
    // Each pair holds the field the error has to name and a document where that field has the
    // wrong kind; the lambda does the read that must fail.
    test::expectMalformed("members",
                          {
                              {"userId", Map{{"userId", int64_t(7)}}},
                              {"templateId", Map{{"templateId", true}}},
                              {"userId", Map{{"userId", Map{}}}},
                              {"name", Map{{"name", int64_t(12)}}},
                              {"fullName", Map{{"fullName", firestore::Array{}}}},
                          },
                          [](const Map& data) { Member::fromDocument(QStringLiteral("m"), data); });
}
