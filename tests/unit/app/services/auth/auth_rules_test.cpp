/*
 * Checks the rules that decide what a user sees or may do around signing in: error texts, team
 * permissions, the choice of account, the shape of email links and the PKCE values. The functions
 * are called directly with made-up input, without a browser, a server or a signed-in user. Where
 * rules have an order of precedence, the cases are chosen so that two rules disagree and the
 * result shows which one wins.
 */
#include "app/l10n/app_localizations.h"
#include "app/providers/acting_account_rules.h"
#include "app/services/auth/auth_failure.h"
#include "app/services/auth/desktop_login_link_service.h"
#include "app/services/auth/google_desktop_auth_service.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(AuthFailureTexts, CodesMapToTheirMessageAndCatalogueText)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    struct Case {
        const char* code;
        const char* message;
        QString shown;
    };
    // Each code has a fixed English message and a catalogue text, and the two may differ in
    // content: for google-audience-rejected the message speaks of configuration, while the
    // catalogue text only says that the sign-in failed. The last two codes have no text of their
    // own and get the general one in both forms. A code given its own text later has to move out
    // of that group.
    const Case cases[] = {
        {"wrong-password", "Incorrect email or password.", texts->authIncorrectCredentials()},
        {"invalid-credential", "Incorrect email or password.", texts->authIncorrectCredentials()},
        {"weak-password", "Password must be at least 6 characters.", texts->passwordTooShort()},
        {"expired-action-code", "This sign-in link has expired or was already used.", texts->signInLinkExpired()},
        {"invalid-email-code", "That code is wrong or has expired.", texts->signInCodeWrong()},
        {"google-loopback-blocked", "Google sign-in could not start on this PC. Continue with email instead.",
         texts->googleUnavailableUseEmail()},
        {"google-audience-rejected", "Google sign-in is not configured for this app yet. Please contact support.",
         texts->couldNotSignInWithGoogle()},
        {"apple-browser-unavailable", "Could not open your browser. Check that a default browser is set.",
         texts->couldNotOpenBrowser()},
        {"user-disabled", "Something went wrong. Please try again.", texts->somethingWentWrong()},
        {"email-link-token-failed", "Something went wrong. Please try again.", texts->somethingWentWrong()},
    };
    for (const Case& c : cases) {
        const AuthFailure failure{QString::fromLatin1(c.code)};
        EXPECT_EQ(failure.message(), QString::fromUtf8(c.message)) << c.code;
        EXPECT_EQ(failure.localizedMessage(*texts), c.shown) << c.code;
    }
}

TEST(TeamPermissions, RolePresetsExplicitListsAndOwnerOnlyRights)
{
    struct Case {
        std::optional<QString> role;
        QStringList explicitPermissions;
        const char* permission;
        bool granted;
    };
    // These permissions are granted on top of the role. The second is there to show that an
    // explicit grant is not enough for every right.
    const QStringList own = {QStringLiteral("templates.create"), QStringLiteral("companies.view")};
    // members.enroll is not in the explicit list, so it comes from the frontdesk role, while
    // templates.create comes from the list. companies.view is refused although it is listed. The
    // wildcard and billing.manage are granted to the owner, and admin is refused billing.manage.
    // An unknown role or none grants nothing when the list is empty.
    const Case cases[] = {
        {QStringLiteral("frontdesk"), own, "members.enroll", true},
        {QStringLiteral("frontdesk"), own, "templates.create", true},
        {QStringLiteral("frontdesk"), own, "companies.view", false},
        {QStringLiteral("frontdesk"), own, "*", false},
        {QStringLiteral("owner"), {}, "*", true},
        {QStringLiteral("owner"), {}, "billing.manage", true},
        {QStringLiteral("admin"), {}, "billing.manage", false},
        {QStringLiteral("janitor"), {}, "members.view", false},
        {std::nullopt, {}, "members.view", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collaboratorHasPermission(c.role, c.explicitPermissions, QString::fromLatin1(c.permission)),
                  c.granted)
            << c.role.value_or(QStringLiteral("none")).toStdString() << " " << c.permission;
    }
}

TEST(ActingAccountChoice, SavedChoiceFirstThenFirstMembershipWithoutOwnAccount)
{
    const QStringList ab = {QStringLiteral("A"), QStringLiteral("B")};
    struct Case {
        QStringList memberships;
        bool hasOwnAccount;
        std::optional<QString> saved;
        std::optional<QString> expected;
    };
    // A saved choice counts only while it is among the memberships: "C" is not, so the first one,
    // "A", is taken. With an own account and nothing saved the result is empty, meaning nobody
    // else's account is picked, but a saved "A" still wins. The user's own id "me" is not a valid
    // pick, even when it is both saved and listed.
    const Case cases[] = {
        {ab, false, std::nullopt, QStringLiteral("A")},
        {ab, false, QStringLiteral("B"), QStringLiteral("B")},
        {ab, false, QStringLiteral("C"), QStringLiteral("A")},
        {{QStringLiteral("A")}, true, std::nullopt, std::nullopt},
        {{QStringLiteral("A")}, true, QStringLiteral("A"), QStringLiteral("A")},
        {{QStringLiteral("me")}, false, QStringLiteral("me"), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pickActingAccountId(c.memberships, c.hasOwnAccount, QStringLiteral("me"), c.saved), c.expected);
    }
}

TEST(OwnAccountOverStaffRecord, RulesInOrder)
{
    // The base case: a staff record under "boss" and an own profile with an API key, with the
    // onboarding flag left at its default. The checks below are copies with a few fields changed,
    // so a change here carries over to all of them.
    OwnAccountCheck onboardedOwner;
    onboardedOwner.mainUserId = QStringLiteral("boss");
    onboardedOwner.userId = QStringLiteral("me");
    onboardedOwner.hasOwnProfile = true;
    onboardedOwner.ownProfileHasApiKey = true;
    EXPECT_TRUE(preferOwnAccountOverEmployeeRecord(onboardedOwner));

    OwnAccountCheck notOnboarded = onboardedOwner;
    // The onboarding flag alone turns the answer around, although the profile and its key are
    // still there.
    notOnboarded.ownProfileNeedsOnboarding = true;
    EXPECT_FALSE(preferOwnAccountOverEmployeeRecord(notOnboarded));

    // Starts from the refused case, so the true result comes only from mainUserId being equal to
    // userId. That rule has to be tested before the onboarding flag.
    OwnAccountCheck selfStaff = notOnboarded;
    selfStaff.mainUserId = QStringLiteral("me");
    EXPECT_TRUE(preferOwnAccountOverEmployeeRecord(selfStaff));

    // Also starts from the refused case and removes the API key as well. What decides is a saved
    // choice that is also an active membership, so it outranks both the flag and the missing key.
    OwnAccountCheck chosenMembership = notOnboarded;
    chosenMembership.ownProfileHasApiKey = false;
    chosenMembership.savedChoice = QStringLiteral("team");
    chosenMembership.activeMembershipAccountIds = {QStringLiteral("team")};
    EXPECT_TRUE(preferOwnAccountOverEmployeeRecord(chosenMembership));

    // Goes back to the accepted base. Without an own profile the remaining key flag does not help.
    OwnAccountCheck noProfile = onboardedOwner;
    noProfile.hasOwnProfile = false;
    EXPECT_FALSE(preferOwnAccountOverEmployeeRecord(noProfile));

    // Either flag alone is enough to allow the lookup.
    EXPECT_FALSE(employeeLookupAllowed(false, false));
    EXPECT_TRUE(employeeLookupAllowed(true, false));
    EXPECT_TRUE(employeeLookupAllowed(false, true));
}

TEST(EmailLinks, OnlyHttpLinksWithSignInModeAndCodeAreUsable)
{
    // Spaces around the link are tolerated. Each refused link below differs from this one in a
    // single part besides the spaces: the case of the mode value, the missing oobCode, or the
    // scheme.
    EXPECT_TRUE(DesktopLoginLinkService::isUsableEmailLink(QStringLiteral(" https://x.test/a?mode=signIn&oobCode=1 ")));
    EXPECT_FALSE(DesktopLoginLinkService::isUsableEmailLink(QStringLiteral("https://x.test/a?mode=signin&oobCode=1")));
    EXPECT_FALSE(DesktopLoginLinkService::isUsableEmailLink(QStringLiteral("https://x.test/a?mode=signIn")));
    EXPECT_FALSE(DesktopLoginLinkService::isUsableEmailLink(QStringLiteral("ftp://x.test/a?mode=signIn&oobCode=1")));
    // The text ends up inside an HTML page, so "<" and "&" have to be escaped or they would be
    // read as markup.
    EXPECT_TRUE(
        DesktopLoginLinkService::closeWindowPage(QStringLiteral("a<b&c")).contains(QStringLiteral("a&lt;b&amp;c")));
}

TEST(GooglePkce, VerifierAndChallengeHaveTheirLengths)
{
    // PKCE allows verifiers of 43 to 128 characters, so 64 lies within the range.
    const QString verifier = GoogleDesktopAuthService::randomUrlSafe(64);
    EXPECT_EQ(verifier.size(), 64);
    // A SHA-256 digest has 32 bytes, or 256 bits. At 6 bits per character that takes 43
    // characters, and a 44th would be the "=" padding, which PKCE leaves out.
    EXPECT_EQ(GoogleDesktopAuthService::codeChallengeS256(verifier).size(), 43);
    // RFC 7636 appendix B.
    EXPECT_EQ(
        GoogleDesktopAuthService::codeChallengeS256(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
        QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

} // namespace
} // namespace merovin
