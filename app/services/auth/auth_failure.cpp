#include "app/services/auth/auth_failure.h"

#include "app/l10n/app_localizations.h"

#include <QMap>
#include <functional>

namespace merovin {

namespace {

struct CodeTexts {
    const char* message;
    std::function<QString(const AppLocalizations&)> localized;
};

const QMap<QString, CodeTexts>& codeTable()
{
    using L = const AppLocalizations&;
    static const CodeTexts incorrect{"Incorrect email or password.", [](L t) { return t.authIncorrectCredentials(); }};
    static const CodeTexts linkExpired{"This sign-in link has expired or was already used.",
                                       [](L t) { return t.signInLinkExpired(); }};
    static const CodeTexts google{"Could not sign in with Google. Please try again.",
                                  [](L t) { return t.couldNotSignInWithGoogle(); }};
    static const CodeTexts browser{"Could not open your browser. Check that a default browser is set.",
                                   [](L t) { return t.couldNotOpenBrowser(); }};
    static const CodeTexts apple{"Could not sign in with Apple. Please try again.",
                                 [](L t) { return t.couldNotSignInWithApple(); }};
    static const QMap<QString, CodeTexts> table = {
        {"wrong-password", incorrect},
        {"user-not-found", incorrect},
        {"invalid-credential", incorrect},
        {"email-already-in-use", {"An account already exists for this email.", [](L t) { return t.authEmailInUse(); }}},
        {"weak-password", {"Password must be at least 6 characters.", [](L t) { return t.passwordTooShort(); }}},
        {"invalid-email", {"Please enter a valid email address.", [](L t) { return t.invalidEmail(); }}},
        {"network-request-failed",
         {"Network error. Check your connection and try again.", [](L t) { return t.authNetworkError(); }}},
        {"too-many-requests",
         {"Too many attempts. Please wait and try again.", [](L t) { return t.authTooManyAttempts(); }}},
        {"email-not-verified",
         {"Please verify your email before signing in.", [](L t) { return t.authEmailNotVerified(); }}},
        {"account-exists-with-different-credential",
         {"This email is already linked to a different sign-in method.",
          [](L t) { return t.authDifferentSignInMethod(); }}},
        {"invalid-action-code", linkExpired},
        {"expired-action-code", linkExpired},
        {"sign_in_failed", google},
        {"keychain-error", google},
        {"onboarding-save-timeout",
         {"Saving is taking too long. Check your connection and try again.",
          [](L t) { return t.onboardingSaveTimedOut(); }}},
        {"login-link-send-failed",
         {"Could not send the sign-in link. Please try again.", [](L t) { return t.authLinkSendFailed(); }}},
        {"invalid-email-code", {"That code is wrong or has expired.", [](L t) { return t.signInCodeWrong(); }}},
        {"google-unsupported-platform",
         {"Google sign-in is not available in this build.", [](L t) { return t.googleUnavailableUseEmail(); }}},
        {"google-loopback-blocked",
         {"Google sign-in could not start on this PC. Continue with email instead.",
          [](L t) { return t.googleUnavailableUseEmail(); }}},
        {"google-browser-unavailable", browser},
        {"apple-browser-unavailable", browser},
        {"google-authorize-failed", google},
        {"google-token-exchange-failed", google},
        {"google-audience-rejected",
         {"Google sign-in is not configured for this app yet. Please contact support.",
          [](L t) { return t.couldNotSignInWithGoogle(); }}},
        {"apple-signin-failed", apple},
        {"apple-authorize-failed", apple},
        {"apple-loopback-blocked",
         {"Apple sign-in could not start on this PC.", [](L t) { return t.couldNotSignInWithApple(); }}},
    };
    return table;
}

} // namespace

QString authErrorMessage(const QString& code)
{
    const auto it = codeTable().find(code);
    return it == codeTable().end() ? QStringLiteral("Something went wrong. Please try again.")
                                   : QString::fromUtf8(it->message);
}

AuthFailure::AuthFailure(QString code)
    : std::runtime_error(authErrorMessage(code).toStdString()), code_(std::move(code)),
      message_(authErrorMessage(code_))
{
}

QString AuthFailure::localizedMessage(const AppLocalizations& texts) const
{
    const auto it = codeTable().find(code_);
    return it == codeTable().end() ? texts.somethingWentWrong() : it->localized(texts);
}

} // namespace merovin
