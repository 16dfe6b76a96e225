/*
 * Turns sign-in codes into texts and builds the AuthFailure that carries them. The English message
 * is looked up in the table here at construction and also serves as the error's own text.
 * localizedMessage goes through failureCodeText when it is called, so the table does not feed the
 * localized texts.
 */
#include "app/services/auth/auth_failure.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/utils/friendly_error.h"

#include <QMap>

namespace merovin {

namespace {

// The English message of each code; the user's texts come from failureCodeText.
const QMap<QString, const char*>& messages()
{
    // Texts shared by several codes. wrong-password and user-not-found read the same, so the
    // message does not tell whether an account exists.
    static const char* const incorrect = "Incorrect email or password.";
    static const char* const linkExpired = "This sign-in link has expired or was already used.";
    static const char* const google = "Could not sign in with Google. Please try again.";
    static const char* const browser = "Could not open your browser. Check that a default browser is set.";
    static const char* const apple = "Could not sign in with Apple. Please try again.";
    static const QMap<QString, const char*> table = {
        {"wrong-password", incorrect},
        {"user-not-found", incorrect},
        {"invalid-credential", incorrect},
        {"email-already-in-use", "An account already exists for this email."},
        {"weak-password", "Password must be at least 6 characters."},
        {"invalid-email", "Please enter a valid email address."},
        {"network-request-failed", "Network error. Check your connection and try again."},
        {"too-many-requests", "Too many attempts. Please wait and try again."},
        {"email-not-verified", "Please verify your email before signing in."},
        {"account-exists-with-different-credential", "This email is already linked to a different sign-in method."},
        {"invalid-action-code", linkExpired},
        {"expired-action-code", linkExpired},
        {"sign_in_failed", google},
        {"keychain-error", google},
        {"onboarding-save-timeout", "Saving is taking too long. Check your connection and try again."},
        {"login-link-send-failed", "Could not send the sign-in link. Please try again."},
        {"invalid-email-code", "That code is wrong or has expired."},
        {"google-unsupported-platform", "Google sign-in is not available in this build."},
        {"google-loopback-blocked", "Google sign-in could not start on this PC. Continue with email instead."},
        {"google-browser-unavailable", browser},
        {"apple-browser-unavailable", browser},
        {"google-authorize-failed", google},
        {"google-token-exchange-failed", google},
        {"google-audience-rejected", "Google sign-in is not configured for this app yet. Please contact support."},
        {"apple-signin-failed", apple},
        {"apple-authorize-failed", apple},
        {"apple-loopback-blocked", "Apple sign-in could not start on this PC."},
    };
    return table;
}

} // namespace

QString authErrorMessage(const QString& code)
{
    // Codes match exactly, and a code without a row, such as login-code-failed, gets the general
    // sentence instead of an error.
    const auto it = messages().find(code);
    return it == messages().end() ? QStringLiteral("Something went wrong. Please try again.")
                                  : QString::fromUtf8(it.value());
}

// The base reads code before it is moved. message_ is then built from code_, not code, and so
// depends on code_ being declared first in the class.
AuthFailure::AuthFailure(QString code)
    : Error({"auth", code.toStdString()}, authErrorMessage(code).toStdString()), code_(std::move(code)),
      message_(authErrorMessage(code_))
{
}

QString AuthFailure::localizedMessage(const AppLocalizations& texts) const
{
    // Asks with the full failure code and falls back to the general text in the same language, so
    // a screen does not show the raw code.
    return failureCodeText(failureCode(), texts).value_or(texts::somethingWentWrong(texts));
}

} // namespace merovin
