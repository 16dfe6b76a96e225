/*
 * Checks where the choice to end memberships at the end of the day is kept and which copy counts.
 * With clients the signed-in user's document is used, without them the desk's preferences. The
 * steps build on each other: each leaves a stored choice that the next one reads.
 */
#include "app/services/memberships/membership_settings_service.h"
#include "platform/async/local_zone.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "tests/support/account_sandbox.h"

namespace merovin::test {
namespace {

// Adds nothing to the account sandbox but a name for the tests.
class EndOfDayChoice : public AccountSandbox {};

TEST_F(EndOfDayChoice, IsKeptInTheUsersDocumentOfTheGivenClientsAndInThisDeskWithoutThem)
{
    EXPECT_TRUE(runTask(MembershipSettingsService::getNormalizeExpirationToEndOfDay(nullptr)))
        << "nothing stored: the end of the day";
    runTask(MembershipSettingsService::setNormalizeExpirationToEndOfDay(nullptr, false));
    EXPECT_EQ(preferences_->getBool(MembershipSettingsService::kPreferenceKey), false);
    EXPECT_FALSE(runTask(MembershipSettingsService::getNormalizeExpirationToEndOfDay(nullptr)));

    runTask(AuthService::signInWithPassword(clients_, QStringLiteral("owner@seed.merovin.test"),
                                            QStringLiteral("owner-pass-1")));
    const std::optional<auth::AuthUser> owner = clients_->currentUser();
    ASSERT_TRUE(owner);
    runTask(MembershipSettingsService::setNormalizeExpirationToEndOfDay(clients_, true));
    const std::optional<firestore::Map> document = runTask(readSignedInUserDocument(clients_));
    EXPECT_EQ(normalizeChoiceIn(document), std::optional<bool>(true)) << "written to the owner's users document";

    // The desk now says the opposite of the account, so each answer below shows which of the two
    // was read.
    runTask(preferences_->setBool(MembershipSettingsService::kPreferenceKey, false));
    EXPECT_TRUE(runTask(MembershipSettingsService::getNormalizeExpirationToEndOfDay(clients_)))
        << "the account's choice wins over this desk's";
    EXPECT_FALSE(runTask(MembershipSettingsService::getNormalizeExpirationToEndOfDay(nullptr)))
        << "without clients nobody is signed in";

    // A plan's expiry follows the same choice.
    const LocalZone& zone = LocalZone::current();
    MembershipPlan monthly;
    // A month after 31 January would be 31 February. With 28 days in that month, the three days
    // left over lead to 3 March.
    const QDateTime start = zone.at(QDate(2025, 1, 31), QTime(10, 0));
    EXPECT_EQ(runTask(MembershipSettingsService::planExpiration(clients_, monthly, start)),
              zone.at(QDate(2025, 3, 3), QTime(23, 59, 59, 999)));
    // Without clients the desk's false applies, so the expiry keeps the start's time of 10:00.
    EXPECT_EQ(runTask(MembershipSettingsService::planExpiration(nullptr, monthly, start)),
              zone.at(QDate(2025, 3, 3), QTime(10, 0)));
}

} // namespace
} // namespace merovin::test
