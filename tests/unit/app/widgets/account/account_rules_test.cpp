/*
 * Pins how an account's name, email and initial are chosen from a stored document and the sign-in
 * data. Both accountIdentity and settingsAccountRow take optional sources and pass over blank
 * ones. They differ at the end of the chain: the account screen shows an empty name with "?" as
 * its initial, while the settings row shows the fallback it was given.
 */
#include "app/widgets/account/account_rules.h"
#include "platform/json/document_value.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

// Lets a table row write its document in place. Every value is stored as a string, so other field
// types are not exercised here.
firestore::Map doc(std::initializer_list<std::pair<const char*, const char*>> fields)
{
    firestore::Map map;
    for (const auto& [key, value] : fields) {
        map.set(key, firestore::Value(std::string(value)));
    }
    return map;
}

TEST(AccountRules, InitialOfANameIsItsTrimmedFirstLetter)
{
    EXPECT_EQ(accountInitial(" ana"), QStringLiteral("A"));
    EXPECT_EQ(accountInitial("   "), QStringLiteral("?"));
    // The first letter takes two bytes in UTF-8, so it has to be cut and raised to upper case as a
    // character, not as a byte.
    EXPECT_EQ(accountInitial("éva"), QStringLiteral("É"));
}

TEST(AccountRules, AccountScreenIdentity)
{
    struct Case {
        std::optional<firestore::Map> document;
        std::optional<QString> authName;
        std::optional<QString> authEmail;
        const char* name;
        const char* email;
        const char* initial;
    };
    // The document's name beats its displayName, and both beat the sign-in name. In the third row
    // the name is blank, yet "Ignored" is not used because a document exists: the part of the
    // email before the @ gives "mia". An email without an @ serves whole, as "plain" does.
    const Case cases[] = {
        {doc({{"name", " Ana "}, {"displayName", "X"}}), QStringLiteral("Y"), QStringLiteral("a@b.c"), "Ana", "a@b.c",
         "A"},
        {doc({{"displayName", "Bo"}}), std::nullopt, std::nullopt, "Bo", "", "B"},
        {doc({{"name", "  "}, {"email", "mia@shop.hr"}}), QStringLiteral("Ignored"), std::nullopt, "mia", "mia@shop.hr",
         "M"},
        {std::nullopt, QStringLiteral("Auth Name"), QStringLiteral("z@z.z"), "Auth Name", "z@z.z", "A"},
        {std::nullopt, std::nullopt, QStringLiteral("plain"), "plain", "plain", "P"},
        {std::nullopt, std::nullopt, std::nullopt, "", "", "?"},
    };
    for (const Case& c : cases) {
        const AccountIdentity identity = accountIdentity(c.document, c.authName, c.authEmail);
        EXPECT_EQ(identity.displayName, QString::fromUtf8(c.name));
        EXPECT_EQ(identity.email, QString::fromUtf8(c.email));
        EXPECT_EQ(identity.initial, QString::fromUtf8(c.initial));
    }
}

TEST(AccountRules, SettingsRowDropsAnEmailEqualToTheName)
{
    const QString fallback = QStringLiteral("Account");
    // The name "ivo" is cut from the email and differs from it, so the row shows both.
    AccountRowIdentity row = settingsAccountRow(std::nullopt, std::nullopt, QStringLiteral("ivo@shop.hr"), fallback);
    EXPECT_EQ(row.name, QStringLiteral("ivo"));
    EXPECT_EQ(row.email, QStringLiteral("ivo@shop.hr"));
    // The blank name is skipped and "noat" has no @ to cut at. Name and email would be the same
    // text twice, so the email is dropped.
    row = settingsAccountRow(std::nullopt, QStringLiteral("   "), QStringLiteral("noat"), fallback);
    EXPECT_EQ(row.name, QStringLiteral("noat"));
    EXPECT_FALSE(row.email.has_value());
    // A document that holds just a photo names nobody, so the fallback is used while the photo
    // still comes through.
    row = settingsAccountRow(doc({{"photoURL", "http://127.0.0.1/p.png"}}), std::nullopt, std::nullopt, fallback);
    EXPECT_EQ(row.name, fallback);
    EXPECT_FALSE(row.email.has_value());
    EXPECT_EQ(row.photoUrl, QStringLiteral("http://127.0.0.1/p.png"));
}

} // namespace
} // namespace merovin
