/*
 * Pins down the rules applied when a user's data is loaded: the spellings a staff e-mail is looked
 * up by, the accounts a list of memberships names, and the text that sums up the user's own
 * account. The inputs are records built in memory by two small helpers, or a plain struct filled
 * field by field. The tests share no state and can run in any order.
 */
#include "app/providers/user_data_load_rules.h"

#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using firestore::Value;

namespace {

Map withEmail(const char* email)
{
    Map record;
    record.set("email", Value(std::string(email)));
    return record;
}

Map membership(const char* account)
{
    Map entry;
    entry.set("accountId", Value(std::string(account)));
    return entry;
}

TEST(UserDataLoadRules, AStaffRecordIsLookedUpByBothCasesAndKeptOnlyForTheSameAddress)
{
    // The spelling as given comes first and the lower-case one second. An address already in lower
    // case gives a single entry, so the same lookup is not made twice.
    EXPECT_EQ(staffEmailVariants("Desk@Demo.test"), (QStringList{"Desk@Demo.test", "desk@demo.test"}));
    EXPECT_EQ(staffEmailVariants("desk@demo.test"), (QStringList{"desk@demo.test"}));

    struct Case {
        Map record;
        const char* email;
        bool matches;
    };
    Map numbered;
    // The e-mail is stored as the integer 7 and compared with the text "7": a stored value that is
    // not text must not match.
    numbered.set("email", Value(std::int64_t{7}));
    const Case cases[] = {
        {withEmail("desk@demo.test"), "DESK@demo.test", true},
        {withEmail("desk@demo.test"), "desk@demo.test", true},
        {withEmail("desk2@demo.test"), "desk@demo.test", false},
        {Map(), "desk@demo.test", false},
        {numbered, "7", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(staffRecordMatches(c.record, c.email), c.matches) << c.email;
    }
}

TEST(UserDataLoadRules, MembershipAccountsKeepTheirOrderAndRepeatsAndTheFirstOfAnAccountIsItsMembership)
{
    Map withoutAccount;
    withoutAccount.set("status", Value(std::string("active")));
    Map second = membership("acct-b");
    second.set("role", Value(std::string("EDITOR")));
    // Four entries give three ids: the one without an accountId is passed over, and acct-a stays
    // in twice.
    const std::vector<Map> memberships{membership("acct-a"), withoutAccount, second, membership("acct-a")};

    EXPECT_EQ(membershipAccountIds(memberships), (QStringList{"acct-a", "acct-b", "acct-a"}));
    const std::optional<Map> found = membershipOf(memberships, "acct-b");
    ASSERT_TRUE(found.has_value());
    // Only the acct-b entry carries a role, so finding it shows that the whole entry comes back.
    EXPECT_NE(found->find("role"), nullptr);
    EXPECT_FALSE(membershipOf(memberships, "acct-c").has_value());
    EXPECT_FALSE(membershipOf({}, "acct-a").has_value());
}

TEST(UserDataLoadRules, TheOwnAccountStateNamesTheProfileAndTheChoiceSavedOnThisDesk)
{
    struct Case {
        bool profile;
        bool apiKey;
        bool needsOnboarding;
        std::optional<QString> saved;
        QStringList memberships;
        const char* text;
        bool namesOther;
    };
    // A saved choice equal to userId ("me") is reported as chosen here, and one equal to
    // mainUserId ("boss") adds nothing to the text. Another id is named, with a remark when it is
    // not among the active memberships.
    const Case cases[] = {
        {false, false, false, std::nullopt, {}, "no profile", false},
        {true, true, false, std::nullopt, {}, "apiKey, onboarded", false},
        {true, false, true, QStringLiteral("me"), {}, "no apiKey, not onboarded, chosen on this device", false},
        {true, true, false, QStringLiteral("boss"), {}, "apiKey, onboarded", false},
        {true,
         true,
         false,
         QStringLiteral("other"),
         {"other"},
         "apiKey, onboarded; chosen on this device: other",
         true},
        {true,
         true,
         false,
         QStringLiteral("gone"),
         {"other"},
         "apiKey, onboarded; chosen on this device: gone (no active membership)",
         true},
    };
    for (const Case& c : cases) {
        OwnAccountCheck check;
        check.userId = QStringLiteral("me");
        check.mainUserId = QStringLiteral("boss");
        check.hasOwnProfile = c.profile;
        check.ownProfileHasApiKey = c.apiKey;
        check.ownProfileNeedsOnboarding = c.needsOnboarding;
        check.savedChoice = c.saved;
        check.activeMembershipAccountIds = c.memberships;
        EXPECT_EQ(ownAccountStateText(check).toStdString(), c.text);
        EXPECT_EQ(savedChoiceNamesOther(check), c.namesOther) << c.text;
    }
}

} // namespace
