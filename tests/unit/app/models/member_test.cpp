#include "app/models/document_fields.h"
#include "app/models/member.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

TEST(Member, ReadsItsOwnerAndTemplateAndKeepsEveryFieldWithTheId)
{
    const Member member = Member::fromDocument(
        QStringLiteral("m1"), Map{{"userId", "acct"}, {"templateId", "tpl"}, {"name", "Ana"}, {"goal", "run"}});
    EXPECT_EQ(member.id, QStringLiteral("m1"));
    EXPECT_EQ(member.accountId, QStringLiteral("acct"));
    EXPECT_EQ(member.templateId, QStringLiteral("tpl"));
    EXPECT_EQ(recordString(member.record, "id"), QStringLiteral("m1"));
    EXPECT_EQ(recordString(member.record, "goal"), QStringLiteral("run"));

    const Member bare = Member::fromDocument(QStringLiteral("m2"), Map{{"templateId", Value()}});
    EXPECT_FALSE(bare.accountId.has_value());
    EXPECT_FALSE(bare.templateId.has_value()) << "null reads as none";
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
    const struct {
        const char* field;
        Value value;
    } cases[] = {{"userId", Value(int64_t(7))}, {"templateId", Value(true)}, {"userId", Value(Map{})}};
    for (const auto& [field, value] : cases) {
        try {
            Member::fromDocument(QStringLiteral("m"), Map{{field, value}});
            ADD_FAILURE() << field << " read";
        } catch (const DocumentFormatError& error) {
            EXPECT_EQ(error.collection(), "members");
            EXPECT_EQ(error.field(), field);
            EXPECT_EQ(error.failureCode(), (ErrorCode{"members", "malformed"}));
            EXPECT_NE(std::string(error.what()).find(std::string("'") + field + "'"), std::string::npos)
                << error.what();
        }
    }
}
