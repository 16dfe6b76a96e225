#include "app/utils/friendly_error.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "platform/errors/error.h"

#include <string_view>

namespace merovin {

namespace {

using L = const AppLocalizations&;
using TextOf = QString (*)(L);

struct CodeRule {
    std::string_view family;
    std::string_view code; // empty: every other code of the family
    TextOf text;
};

// The sign-in flows' failures (AuthFailure), as the sign-in screens show them.
const CodeRule kTextRules[] = {
    {"auth", "wrong-password", [](L t) { return t.authIncorrectCredentials(); }},
    {"membership_plans", "archived", [](L t) { return t.membershipPlanArchivedMeanwhile(); }},
    {"auth", "user-not-found", [](L t) { return t.authIncorrectCredentials(); }},
    {"auth", "invalid-credential", [](L t) { return t.authIncorrectCredentials(); }},
    {"auth", "email-already-in-use", [](L t) { return t.authEmailInUse(); }},
    {"auth", "weak-password", [](L t) { return t.passwordTooShort(); }},
    {"auth", "invalid-email", [](L t) { return t.invalidEmail(); }},
    {"auth", "too-many-requests", [](L t) { return t.authTooManyAttempts(); }},
    {"auth", "email-not-verified", [](L t) { return t.authEmailNotVerified(); }},
    {"auth", "account-exists-with-different-credential", [](L t) { return t.authDifferentSignInMethod(); }},
    {"auth", "invalid-action-code", [](L t) { return t.signInLinkExpired(); }},
    {"auth", "expired-action-code", [](L t) { return t.signInLinkExpired(); }},
    {"auth", "sign_in_failed", [](L t) { return t.couldNotSignInWithGoogle(); }},
    {"auth", "keychain-error", [](L t) { return t.couldNotSignInWithGoogle(); }},
    {"auth", "onboarding-save-timeout", [](L t) { return t.onboardingSaveTimedOut(); }},
    {"auth", "login-link-send-failed", [](L t) { return t.authLinkSendFailed(); }},
    {"auth", "invalid-email-code", [](L t) { return t.signInCodeWrong(); }},
    {"auth", "google-unsupported-platform", [](L t) { return t.googleUnavailableUseEmail(); }},
    {"auth", "google-loopback-blocked", [](L t) { return t.googleUnavailableUseEmail(); }},
    {"auth", "google-browser-unavailable", [](L t) { return t.couldNotOpenBrowser(); }},
    {"auth", "apple-browser-unavailable", [](L t) { return t.couldNotOpenBrowser(); }},
    {"auth", "google-authorize-failed", [](L t) { return t.couldNotSignInWithGoogle(); }},
    {"auth", "google-token-exchange-failed", [](L t) { return t.couldNotSignInWithGoogle(); }},
    {"auth", "google-audience-rejected", [](L t) { return t.couldNotSignInWithGoogle(); }},
    {"auth", "apple-signin-failed", [](L t) { return t.couldNotSignInWithApple(); }},
    {"auth", "apple-authorize-failed", [](L t) { return t.couldNotSignInWithApple(); }},
    {"auth", "apple-loopback-blocked", [](L t) { return t.couldNotSignInWithApple(); }},
    {"auth", "", [](L t) { return t.somethingWentWrong(); }},
};

struct CodeName {
    std::string_view family;
    std::string_view code;
};

// The service could not be reached or did not answer in time; these show the network text.
constexpr CodeName kUnreachable[] = {
    {"auth", "network-request-failed"},
    {"cloud_firestore", "unavailable"},
    {"cloud_firestore", "deadline-exceeded"},
    {"firebase_auth", "network-request-failed"},
    {"firebase_storage", "retry-limit-exceeded"},
    {"http", "network"},
    {"search", "network"},
};

// The service refused the signed-in role; these show the refusal text.
constexpr CodeName kPermissionDenied[] = {
    {"cloud_firestore", "permission-denied"},
    {"loyalty", "permission-denied"},
};

template <typename List>
bool names(const List& list, const ErrorCode& code)
{
    for (const CodeName& name : list) {
        if (name.family == code.family && name.code == code.value) {
            return true;
        }
    }
    return false;
}

} // namespace

FailureKind failureKind(const std::exception& error)
{
    const ErrorCode* code = failureCodeOf(error);
    if (!code) {
        return FailureKind::other;
    }
    if (names(kUnreachable, *code)) {
        return FailureKind::unreachable;
    }
    return names(kPermissionDenied, *code) ? FailureKind::permissionDenied : FailureKind::other;
}

std::optional<QString> failureCodeText(const ErrorCode& code, const AppLocalizations& texts)
{
    const CodeRule* familyRule = nullptr;
    for (const CodeRule& rule : kTextRules) {
        if (rule.family != code.family) {
            continue;
        }
        if (rule.code == code.value) {
            return rule.text(texts);
        }
        if (rule.code.empty()) {
            familyRule = &rule;
        }
    }
    if (names(kUnreachable, code)) {
        return texts.authNetworkError();
    }
    if (names(kPermissionDenied, code)) {
        return texts.campaignPermissionMissing();
    }
    if (familyRule) {
        return familyRule->text(texts);
    }
    return std::nullopt;
}

QString friendlyErrorMessage(const QString& textForm)
{
    const QString trimmed = textForm.trimmed();
    QString cleaned = trimmed;
    cleaned.remove(QStringLiteral("Exception: "));
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? trimmed : cleaned;
}

QString friendlyErrorMessage(const std::exception& error, const AppLocalizations& texts)
{
    if (const ErrorCode* code = failureCodeOf(error)) {
        if (std::optional<QString> text = failureCodeText(*code, texts)) {
            return *text;
        }
    }
    return friendlyErrorMessage(QString::fromUtf8(error.what()));
}

QString friendlyErrorMessage(const std::exception& error)
{
    return friendlyErrorMessage(error, *lookupAppLocalizations(AppL10n::locale()));
}

QString friendlyErrorMessage(std::exception_ptr error)
{
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return friendlyErrorMessage(e);
    } catch (...) {
        return friendlyErrorMessage(QStringLiteral("Unknown error"));
    }
}

} // namespace merovin
