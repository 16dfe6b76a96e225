/*
 * Chooses the text a user sees for a failure. An exception is tried in a fixed order: the text of
 * its code, the user text it carries, the text of its cause, and last the text of its kind. The
 * overloads without a catalogue look up the one for the current locale and join the same path. The
 * message from what() is not used, so technical wording stays out of the interface.
 */
#include "app/utils/friendly_error.h"

#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "platform/errors/error.h"

#include <string_view>

namespace merovin {

namespace {

using L = const AppLocalizations&;
using TextOf = QString (*)(L);

// The text is a function rather than a string, so one static table serves each catalogue; the
// lambdas capture nothing and so convert to plain function pointers.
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

QString texted(const std::string& text)
{
    return friendlyErrorMessage(QString::fromStdString(text));
}

} // namespace

std::optional<QString> failureCodeText(const ErrorCode& code, const AppLocalizations& texts)
{
    // The family's catch-all is only remembered during the scan, because an exact rule, or a
    // network or permission kind, goes before it.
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
    const FailureKind kind = failureKindOf(code);
    // Checked before the catch-all, so auth/network-request-failed gives the network text and not
    // the generic one. The other kinds are left out: cloud_firestore/not-found returns none here,
    // which lets the caller prefer a user text carried by the error.
    if (kind == FailureKind::unreachable || kind == FailureKind::permissionDenied) {
        return failureKindText(kind, texts);
    }
    if (familyRule) {
        return familyRule->text(texts);
    }
    return std::nullopt;
}

QString failureKindText(FailureKind kind, const AppLocalizations& texts)
{
    switch (kind) {
    case FailureKind::unreachable:
        return texts.authNetworkError();
    case FailureKind::timedOut:
        return texts.errorTimedOut();
    case FailureKind::permissionDenied:
        return texts.campaignPermissionMissing();
    case FailureKind::notFound:
        return texts.errorNotFound();
    case FailureKind::invalidData:
        return texts.errorUnreadableData();
    case FailureKind::other:
        break;
    }
    // Shared by `other` and by a value outside the enumerators.
    return texts.somethingWentWrong();
}

QString friendlyErrorMessage(const QString& textForm)
{
    const QString trimmed = textForm.trimmed();
    QString cleaned = trimmed;
    // Removes each occurrence, not just a leading one: "Exception: Exception: No seats" becomes
    // "No seats". The space is part of the pattern, so a bare "Exception: ", trimmed first to
    // "Exception:", is kept as it is.
    cleaned.remove(QStringLiteral("Exception: "));
    cleaned = cleaned.trimmed();
    return cleaned.isEmpty() ? trimmed : cleaned;
}

QString friendlyErrorMessage(const std::exception& error, const AppLocalizations& texts)
{
    // Only the application's own Error type carries a code, a user text and a cause; a foreign
    // exception gets the generic text.
    const auto* own = dynamic_cast<const Error*>(&error);
    if (!own) {
        return texts.somethingWentWrong();
    }
    if (std::optional<QString> text = failureCodeText(own->failureCode(), texts)) {
        return *text;
    }
    if (own->userText()) {
        return texted(*own->userText());
    }
    // The cause speaks only when this error's own code names no kind; a wrapper coded as not found
    // keeps its own text.
    if (own->cause() && failureKindOf(own->failureCode()) == FailureKind::other) {
        try {
            std::rethrow_exception(own->cause());
        } catch (const std::exception& inner) {
            // The inner failure goes through the whole order again, so its code text or user text
            // can be shown.
            return friendlyErrorMessage(inner, texts);
        }
    }
    // failureKind also weighs an HTTP status, which failureKindOf above cannot see: an HttpError
    // with an unlisted code, status 404 and no cause ends with the not-found text.
    return failureKindText(failureKind(error), texts);
}

QString friendlyErrorMessage(const std::exception& error)
{
    // The catalogue is looked up on each call, so a message follows a change of locale.
    return friendlyErrorMessage(error, *lookupAppLocalizations(AppL10n::locale()));
}

QString friendlyErrorMessage(std::exception_ptr error)
{
    // No error gives an empty text, not the generic one; rethrowing a null pointer would be
    // undefined behaviour.
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return friendlyErrorMessage(e);
    } catch (...) {
        // Synchronous: names an error already caught.
        return lookupAppLocalizations(AppL10n::locale())->somethingWentWrong();
    }
}

} // namespace merovin
