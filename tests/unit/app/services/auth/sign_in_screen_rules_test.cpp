/*
 * Pins the rules behind signing in as plain pairs of input and result. The login checks return an
 * optional message, where nullopt means the input is accepted, and the expected errors come from
 * the same English texts that are passed in, so no wording is repeated here. The Apple helpers are
 * called as static functions: they build the state and nonce, read the user's name from JSON,
 * compare states and filter what may be logged.
 */
#include "app/l10n/app_localizations.h"
#include "app/screens/login/login_rules.h"
#include "app/services/auth/apple_desktop_auth_service.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace merovin {
namespace {

TEST(LoginRules, EmailAndPasswordChecks)
{
    const auto texts = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    struct Case {
        const char* email;
        std::optional<QString> error;
    };
    const Case cases[] = {
        {"", texts->fieldRequired()},         {"   ", texts->fieldRequired()},
        {"ana@shop.hr", std::nullopt},        {"  ana@shop.hr  ", std::nullopt},
        {"ana@shop", texts->invalidEmail()},  {"ana shop@x.hr", texts->invalidEmail()},
        {"ana@@x.hr", texts->invalidEmail()}, {"@x.hr", texts->invalidEmail()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loginEmailError(*texts, QString::fromLatin1(c.email)), c.error) << c.email;
    }
    EXPECT_EQ(loginPasswordError(*texts, QStringLiteral("12345")), texts->minSixChars());
    EXPECT_EQ(loginPasswordError(*texts, QStringLiteral("     1")), std::nullopt) << "not trimmed";
}

TEST(LoginRules, CodeDigitsSelfSubmitLayoutAndEscape)
{
    EXPECT_EQ(loginCodeDigits(QStringLiteral("12 3-4a56 78")), QStringLiteral("123456"));
    EXPECT_EQ(loginCodeDigits(QStringLiteral("abc")), QString());
    // Six digits submit themselves unless they equal the second argument, so the same code does
    // not go out twice in a row, yet 123457 after 123456 does.
    EXPECT_TRUE(loginCodeSubmitsItself(QStringLiteral("123456"), QString()));
    EXPECT_FALSE(loginCodeSubmitsItself(QStringLiteral("123456"), QStringLiteral("123456")));
    EXPECT_TRUE(loginCodeSubmitsItself(QStringLiteral("123457"), QStringLiteral("123456")));
    EXPECT_FALSE(loginCodeSubmitsItself(QStringLiteral("12345"), QString()));

    EXPECT_EQ(loginBrandPanelWidth(899), 0);
    EXPECT_EQ(loginBrandPanelWidth(900), 414);
    // At 900 the panel takes 414, or 46 percent; the same share of 1400 would be 644, so the width
    // is held lower there.
    EXPECT_EQ(loginBrandPanelWidth(1400), 540);

    EXPECT_EQ(loginBackTarget(LoginMode::link, LoginPhase::idle), std::nullopt);
    EXPECT_EQ(loginBackTarget(LoginMode::password, LoginPhase::idle), LoginMode::link);
    EXPECT_EQ(loginBackTarget(LoginMode::reset, LoginPhase::submitting), LoginMode::link);
    // The mode is link already, but the linkSent phase still leaves something to go back from.
    EXPECT_EQ(loginBackTarget(LoginMode::link, LoginPhase::linkSent), LoginMode::link);
    EXPECT_TRUE(loginBusy(LoginPhase::submitting));
    EXPECT_TRUE(loginBusy(LoginPhase::completing));
    EXPECT_FALSE(loginBusy(LoginPhase::linkSent));
}

TEST(AppleDesktopHelpers, StateNonceNamesAndErrors)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^wd1\\.2\\.[0-9a-f]{32}$"))
                    .match(AppleDesktopAuthService::buildState(2))
                    .hasMatch());
    const QString nonce = AppleDesktopAuthService::randomNonce();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Za-z._-]{32}$")).match(nonce).hasMatch());
    EXPECT_EQ(AppleDesktopAuthService::hashNonce(QStringLiteral("abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));

    EXPECT_EQ(
        AppleDesktopAuthService::nameFromUserJson(QStringLiteral(R"({"name":{"firstName":"  Ana  ","lastName":""}})")),
        QStringLiteral("Ana"));
    EXPECT_EQ(AppleDesktopAuthService::nameFromUserJson(
                  QStringLiteral(R"({"name":{"firstName":"Ana","lastName":"Horvat"}})")),
              QStringLiteral("Ana Horvat"));
    EXPECT_EQ(AppleDesktopAuthService::nameFromUserJson(QStringLiteral("not json")), std::nullopt);
    EXPECT_EQ(AppleDesktopAuthService::nameFromUserJson(QString()), std::nullopt);

    EXPECT_EQ(AppleDesktopAuthService::loggableAppleError(QStringLiteral("invalid_request")),
              QStringLiteral("invalid_request"));
    EXPECT_EQ(AppleDesktopAuthService::loggableAppleError(QStringLiteral("<script>")), QStringLiteral("unrecognised"));
    // Plain letters are not enough: 65 of them are still reported as unrecognised.
    EXPECT_EQ(AppleDesktopAuthService::loggableAppleError(QString(65, QLatin1Char('a'))),
              QStringLiteral("unrecognised"));

    EXPECT_TRUE(AppleDesktopAuthService::constantTimeEquals(QStringLiteral("wd1.0.ab"), QStringLiteral("wd1.0.ab")));
    EXPECT_FALSE(AppleDesktopAuthService::constantTimeEquals(QStringLiteral("wd1.0.ab"), QStringLiteral("wd1.0.ac")));
    // Two empty strings do not match, so a state that is absent on both sides cannot pass as
    // equal.
    EXPECT_FALSE(AppleDesktopAuthService::constantTimeEquals(QString(), QString()));
    EXPECT_FALSE(AppleDesktopAuthService::constantTimeEquals(QStringLiteral("a"), QStringLiteral("ab")));
}

} // namespace
} // namespace merovin
