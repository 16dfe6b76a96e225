/*
 * Checks which edited member fields are sent as changes. The typed texts are compared with the
 * stored member, so clearing a field that held something sends an empty text, while an empty field
 * that was already absent sends nothing.
 */
#include "app/models/compact_member_edit.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;

TEST(CompactMemberEdit, TypedValuesAreTrimmedAndAClearedOneIsSentEmpty)
{
    // The phone is stored as an integer, yet blanks typed over it still count as clearing it and
    // go out as text.
    const Map member{{"name", "Eva"}, {"email", "eva@example.com"}, {"phone", int64_t(38591234)}};
    const Map changes = compactMemberChanges(member, {{QStringLiteral("name"), QStringLiteral("  Eva Novak ")},
                                                      {QStringLiteral("email"), QString()},
                                                      {QStringLiteral("phone"), QStringLiteral("   ")}});
    ASSERT_NE(changes.find("name"), nullptr);
    EXPECT_EQ(changes.find("name")->asString(), "Eva Novak");
    ASSERT_NE(changes.find("email"), nullptr) << "the cleared e-mail goes";
    EXPECT_EQ(changes.find("email")->asString(), "");
    ASSERT_NE(changes.find("phone"), nullptr) << "blanks only become an empty text";
    EXPECT_EQ(changes.find("phone")->asString(), "");

    const Map bare{{"name", "Ivo"}};
    const Map untouched = compactMemberChanges(
        bare, {{QStringLiteral("name"), QStringLiteral("Ivo")}, {QStringLiteral("email"), QString()}});
    EXPECT_EQ(untouched.find("email"), nullptr) << "an empty field that held nothing is left out";
}
