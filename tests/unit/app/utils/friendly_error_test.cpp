/*
 * Checks how a failure becomes a text for the user, from the domain and code it carries, through
 * its kind, to the message in English or German. A text tied to the code comes first, then a text
 * written for the user, then the text of the failure's kind, and an error that wraps another can
 * take these from its cause. Developers' messages must not reach the user, so the tables give
 * errors misleading or marked words and expect them to have no effect. Most tests pass the
 * language in; those that don't set the application's language first.
 */
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/services/auth/auth_failure.h"
#include "app/services/reader/nfc_wallet_read.h"
#include "app/utils/friendly_error.h"
#include "platform/async/with_timeout.h"
#include "platform/errors/error.h"
#include "platform/firebase/auth/auth_error.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/storage/storage_error.h"
#include "platform/http/http_error.h"
#include "platform/search/search_client.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace merovin {
namespace {

TEST(FailureCodeText, EachCodeHasOneTextInEveryLanguage)
{
    // Both languages are looked up directly, so the application's own language plays no part.
    const auto en = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const auto de = lookupAppLocalizations(AppLocale(QStringLiteral("de")));
    const char* const enNetwork = "Network error. Check your connection and try again.";
    const char* const deNetwork = "Netzwerkfehler. Prüfe deine Verbindung und versuche es erneut.";
    struct Case {
        ErrorCode code;
        const char* english; // null: no rule, the error's own text is shown
        const char* german;
    };
    // Domain and code are matched together. "wrong-password" has a text under "auth" but none
    // under "firebase_auth", and "unavailable" has one under "cloud_firestore" but none under
    // "network". Time-outs and bare HTTP statuses have no rule here; their texts come from the
    // failure's kind.
    const Case cases[] = {
        {{"auth", "wrong-password"}, "Incorrect email or password.", "E-Mail-Adresse oder Passwort ist falsch."},
        {{"auth", "network-request-failed"}, enNetwork, deNetwork},
        {{"auth", "user-disabled"},
         "Something went wrong. Please try again.",
         "Etwas ist schiefgelaufen. Bitte versuche es erneut."},
        {{"cloud_firestore", "unavailable"}, enNetwork, deNetwork},
        {{"cloud_firestore", "deadline-exceeded"}, enNetwork, deNetwork},
        {{"firebase_auth", "network-request-failed"}, enNetwork, deNetwork},
        {{"firebase_storage", "retry-limit-exceeded"}, enNetwork, deNetwork},
        {{"http", "network"}, enNetwork, deNetwork},
        {{"search", "network"}, enNetwork, deNetwork},
        {{"cloud_firestore", "permission-denied"}, "Your role doesn't allow this.", "Ihre Rolle erlaubt dies nicht."},
        {{"loyalty", "permission-denied"}, "Your role doesn't allow this.", "Ihre Rolle erlaubt dies nicht."},
        {{"cloud_firestore", "not-found"}, nullptr, nullptr},
        {{"firebase_auth", "wrong-password"}, nullptr, nullptr},
        {{"http", "status"}, nullptr, nullptr},
        {{"search", "status"}, nullptr, nullptr},
        {{"async", "timeout"}, nullptr, nullptr},
        {{"network", "unavailable"}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> english = failureCodeText(c.code, *en);
        const std::optional<QString> german = failureCodeText(c.code, *de);
        // A code without a rule must lack it in both languages, and there is no text left to
        // compare.
        if (!c.english) {
            EXPECT_FALSE(english) << c.code.text();
            EXPECT_FALSE(german) << c.code.text();
            continue;
        }
        // The optional is compared whole, so a missing text fails the check without being
        // dereferenced.
        EXPECT_EQ(english, QString::fromUtf8(c.english)) << c.code.text();
        EXPECT_EQ(german, QString::fromUtf8(c.german)) << c.code.text();
    }
}

TEST(FriendlyErrorMessage, ShowsTheTextOfTheCode)
{
    // The call without a language argument uses the application's language, so it is set first.
    AppL10n::setLocale(AppLocale(QStringLiteral("en")));
    const auto de = lookupAppLocalizations(AppLocale(QStringLiteral("de")));
    // The status is 0 because no answer arrived. The words "Connection refused" must not appear in
    // the result.
    const HttpError refused(HttpError::Kind::network, QUrl(QStringLiteral("http://127.0.0.1:1/")), 0,
                            QStringLiteral("Connection refused"));
    EXPECT_EQ(friendlyErrorMessage(refused), QStringLiteral("Network error. Check your connection and try again."));
    EXPECT_EQ(friendlyErrorMessage(refused, *de),
              QStringLiteral("Netzwerkfehler. Prüfe deine Verbindung und versuche es erneut."));
    // The sign-in failures read as on the sign-in screens.
    const AuthFailure weak(QStringLiteral("weak-password"));
    // Compared with the failure's own text and then with the literal, so a mistake shared by both
    // calls would still show.
    EXPECT_EQ(friendlyErrorMessage(weak, *de), weak.localizedMessage(*de));
    EXPECT_EQ(friendlyErrorMessage(weak, *de), QStringLiteral("Das Passwort muss mindestens 6 Zeichen lang sein"));
    // A refusal of the role reads as one, never as the store's raw answer.
    const firestore::FirestoreError denied("permission-denied", "PERMISSION_DENIED: no");
    EXPECT_EQ(friendlyErrorMessage(denied, *de), QStringLiteral("Ihre Rolle erlaubt dies nicht."));
}

// The texts of one kind in English and German.
struct KindTexts {
    const char* english;
    const char* german;
};
// Several rows share each pair of texts. They stay plain literals and become QString only where
// they are compared.
const KindTexts kNetwork{"Network error. Check your connection and try again.",
                         "Netzwerkfehler. Prüfe deine Verbindung und versuche es erneut."};
const KindTexts kTimedOut{"The request took too long. Check your connection and try again.",
                          "Die Anfrage hat zu lange gedauert. Prüfen Sie Ihre Verbindung und versuchen Sie es erneut."};
const KindTexts kRefused{"Your role doesn't allow this.", "Ihre Rolle erlaubt dies nicht."};
const KindTexts kNotFound{"This could not be found. It may have been deleted.",
                          "Das wurde nicht gefunden. Vielleicht wurde es gelöscht."};
const KindTexts kUnreadable{"The data received could not be read. Please try again.",
                            "Die empfangenen Daten konnten nicht gelesen werden. Bitte versuchen Sie es erneut."};
// The fallback for every failure that fits no other kind, including exceptions from outside the
// application.
const KindTexts kOther{"Something went wrong. Please try again.",
                       "Etwas ist schiefgelaufen. Bitte versuche es erneut."};

TEST(FriendlyErrorMessage, ShowsTheKindsTextNeverTheDevelopersWords)
{
    const auto en = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    const auto de = lookupAppLocalizations(AppLocale(QStringLiteral("de")));
    const QUrl url(QStringLiteral("http://127.0.0.1:1/"));
    // Held as exception pointers, so the same error can be a row of its own and also the cause
    // inside another error.
    const auto unavailable = std::make_exception_ptr(firestore::FirestoreError("unavailable", "UNAVAILABLE: dev"));
    const auto slow = std::make_exception_ptr(TimeoutError(50));
    const auto foreign = std::make_exception_ptr(std::runtime_error("Exception: dev words"));
    // Its own code has neither a text nor a kind, so the answer has to come from the cause.
    const auto wrapped = std::make_exception_ptr(Error({"passes", "freeze-failed"}, "dev: wrap", unavailable));
    struct Case {
        const char* name;
        std::exception_ptr error;
        FailureKind kind;
        KindTexts text;
    };
    // An error's own kind is tried first, then its cause, through as many layers as needed:
    // "wrapped twice" finds the time-out two levels down. "scan/malformed" has a kind of its own
    // and therefore hides the offline store beneath it. Among the HTTP statuses, 403, 404 and 504
    // have their own kinds, while 500 falls to the general one.
    const Case cases[] = {
        {"store offline", unavailable, FailureKind::unreachable, kNetwork},
        {"local time-out", slow, FailureKind::timedOut, kTimedOut},
        {"gateway time-out",
         std::make_exception_ptr(HttpError(HttpError::Kind::status, url, 504, QStringLiteral("dev: gateway"))),
         FailureKind::timedOut, kTimedOut},
        {"store refusal", std::make_exception_ptr(firestore::FirestoreError("permission-denied", "dev: rules")),
         FailureKind::permissionDenied, kRefused},
        {"forbidden answer",
         std::make_exception_ptr(HttpError(HttpError::Kind::status, url, 403, QStringLiteral("dev: forbidden"))),
         FailureKind::permissionDenied, kRefused},
        {"missing document", std::make_exception_ptr(firestore::FirestoreError("not-found", "NOT_FOUND: dev")),
         FailureKind::notFound, kNotFound},
        {"missing resource",
         std::make_exception_ptr(HttpError(HttpError::Kind::status, url, 404, QStringLiteral("dev: missing"))),
         FailureKind::notFound, kNotFound},
        {"unreadable scan", std::make_exception_ptr(Error({"scan", "malformed"}, "isValid is not a bool")),
         FailureKind::invalidData, kUnreadable},
        {"unreadable answer", std::make_exception_ptr(Error({"stripe", "malformed-answer"}, "dev: no priceId")),
         FailureKind::invalidData, kUnreadable},
        {"own code, no rule", std::make_exception_ptr(Error({"members", "no-client"}, "No document store client")),
         FailureKind::other, kOther},
        {"server error",
         std::make_exception_ptr(HttpError(HttpError::Kind::status, url, 500, QStringLiteral("dev: Internal"))),
         FailureKind::other, kOther},
        {"foreign", foreign, FailureKind::other, kOther},
        {"wrapped offline store", wrapped, FailureKind::unreachable, kNetwork},
        {"wrapped twice",
         std::make_exception_ptr(
             Error({"a", "b"}, "dev: outer", std::make_exception_ptr(Error({"c", "d"}, "dev", slow)))),
         FailureKind::timedOut, kTimedOut},
        {"own kind over the cause's", std::make_exception_ptr(Error({"scan", "malformed"}, "dev: outer", unavailable)),
         FailureKind::invalidData, kUnreadable},
        {"wrapped foreign", std::make_exception_ptr(Error({"a", "b"}, "dev: outer", foreign)), FailureKind::other,
         kOther},
    };
    for (const Case& c : cases) {
        try {
            // An exception pointer can't be looked into, so the error is thrown again to get a
            // reference to it.
            std::rethrow_exception(c.error);
        } catch (const std::exception& error) {
            EXPECT_EQ(failureKind(error), c.kind) << c.name;
            const QString english = friendlyErrorMessage(error, *en);
            EXPECT_EQ(english, QString::fromUtf8(c.text.english)) << c.name;
            EXPECT_EQ(friendlyErrorMessage(error, *de), QString::fromUtf8(c.text.german)) << c.name;
            // Most raw messages carry the mark "dev", which no user text contains. The check on
            // what() also covers the rows without the mark.
            EXPECT_FALSE(english.contains(QStringLiteral("dev"))) << c.name;
            EXPECT_FALSE(english.contains(QString::fromUtf8(error.what()))) << c.name;
        }
    }
}

TEST(FriendlyErrorMessage, ShowsTheUsersTextTheRaiserWrote)
{
    const auto de = lookupAppLocalizations(AppLocale(QStringLiteral("de")));
    const auto unavailable = std::make_exception_ptr(firestore::FirestoreError("unavailable", "dev"));
    // The type UserText sets this text apart from a developer's message, which is passed as a
    // plain string.
    const Error wrapping({"passes", "freeze-failed"}, UserText{"Fehler beim Einfrieren: Netzwerkfehler."}, unavailable);
    // Shown exactly as written, although the cause has a text of its own for a lost connection.
    EXPECT_EQ(friendlyErrorMessage(wrapping, *de), QStringLiteral("Fehler beim Einfrieren: Netzwerkfehler."));
    EXPECT_STREQ(wrapping.what(), "Fehler beim Einfrieren: Netzwerkfehler.");
    // The user's text changes only the wording; the kind is still found through the cause.
    EXPECT_EQ(failureKind(wrapping), FailureKind::unreachable);
    // Equal pointers mean the very same exception object, so the cause was kept and not rebuilt.
    EXPECT_EQ(wrapping.cause(), unavailable);
    // The text form's rule still holds for a user's text.
    EXPECT_EQ(friendlyErrorMessage(Error({"certificates", "upload-failed"}, UserText{" Exception: Zu groß "}), *de),
              QStringLiteral("Zu groß"));
    // A developer's message wrapping a user's text: the inner text.
    const auto inner = std::make_exception_ptr(Error({"members", "not-found"}, UserText{"Mitglied fehlt."}));
    // The outer message is for developers and its code has no rule, so the search goes on to the
    // cause and finds the text meant for the user.
    EXPECT_EQ(friendlyErrorMessage(Error({"x", "y"}, "dev: outer", inner), *de), QStringLiteral("Mitglied fehlt."));
    // A code's own text wins over the user's text and the cause.
    EXPECT_EQ(friendlyErrorMessage(Error({"auth", "wrong-password"}, UserText{"x"}, unavailable), *de),
              QStringLiteral("E-Mail-Adresse oder Passwort ist falsch."));
    // The calls below take an exception pointer and no language, so they depend on this setting.
    AppL10n::setLocale(AppLocale(QStringLiteral("en")));
    // A thrown int is no std::exception and has neither code nor message, so only the general text
    // is left.
    EXPECT_EQ(friendlyErrorMessage(std::make_exception_ptr(42)), QString::fromUtf8(kOther.english));
    // A null pointer means there was no error, and gives no text.
    EXPECT_EQ(friendlyErrorMessage(std::exception_ptr()), QString());
}

TEST(FailureKind, ANetworkFailureIsKnownByItsKindNotItsWords)
{
    const QUrl url(QStringLiteral("http://127.0.0.1:1/"));
    struct Case {
        const char* name;
        std::exception_ptr error;
        FailureKind kind;
    };
    // The messages mislead on purpose: a 503 whose text says "network" is still a server's answer,
    // and a plain exception full of network words is of no special kind. A search status of 0
    // means that no answer came. The document store's own time-out counts as unreachable, whereas
    // the local TimeoutError is timedOut. A search answer of 403 stays in the general kind, unlike
    // an HTTP 403.
    const Case cases[] = {
        {"refused connection",
         std::make_exception_ptr(HttpError(HttpError::Kind::network, url, 0, QStringLiteral("Connection refused"))),
         FailureKind::unreachable},
        {"server error",
         std::make_exception_ptr(HttpError(HttpError::Kind::status, url, 503, QStringLiteral("network"))),
         FailureKind::other},
        {"identity service unreachable", std::make_exception_ptr(auth::AuthError::network("")),
         FailureKind::unreachable},
        {"sign-in without a connection", std::make_exception_ptr(AuthFailure(QStringLiteral("network-request-failed"))),
         FailureKind::unreachable},
        {"document store offline", std::make_exception_ptr(firestore::FirestoreError("unavailable", "gone")),
         FailureKind::unreachable},
        {"document store too slow", std::make_exception_ptr(firestore::FirestoreError::timeout()),
         FailureKind::unreachable},
        {"storage unreachable", std::make_exception_ptr(storage::StorageError("retry-limit-exceeded", "x")),
         FailureKind::unreachable},
        {"search unreachable", std::make_exception_ptr(search::SearchError(0, "refused")), FailureKind::unreachable},
        {"search refused", std::make_exception_ptr(search::SearchError(403, "network")), FailureKind::other},
        {"refused request", std::make_exception_ptr(firestore::FirestoreError("permission-denied", "no")),
         FailureKind::permissionDenied},
        {"signed out, words of a refusal",
         std::make_exception_ptr(firestore::FirestoreError("unauthenticated", "permission network offline")),
         FailureKind::other},
        {"words only", std::make_exception_ptr(std::runtime_error("network offline PERMISSION_DENIED")),
         FailureKind::other},
        {"local time-out", std::make_exception_ptr(TimeoutError(50)), FailureKind::timedOut},
        {"reader gone", std::make_exception_ptr(NoReaderException()), FailureKind::other},
    };
    for (const Case& c : cases) {
        try {
            std::rethrow_exception(c.error);
        } catch (const std::exception& error) {
            EXPECT_EQ(failureKind(error), c.kind) << c.name;
        } catch (...) {
            // Reports the row by name when something outside std::exception was thrown, so the
            // rest of the table still runs.
            ADD_FAILURE() << c.name;
        }
    }
}

TEST(ErrorBase, EveryFamilyCarriesItsCodeAndKeepsItsText)
{
    struct Case {
        std::exception_ptr error;
        const char* code;
        const char* what;
    };
    // The code reads as domain, slash, code, but what() differs by family: the Firebase ones put
    // the code in brackets before the message, HTTP errors start with the status, and sign-in
    // failures give the English text itself. An HTTP time-out carries "async/timeout", not an
    // "http" code, so a handler that looks for time-outs by code finds it there.
    const Case cases[] = {
        {std::make_exception_ptr(auth::AuthError("wrong-password", "INVALID_PASSWORD")), "firebase_auth/wrong-password",
         "[firebase_auth/wrong-password] INVALID_PASSWORD"},
        {std::make_exception_ptr(firestore::FirestoreError("not-found", "gone")), "cloud_firestore/not-found",
         "[cloud_firestore/not-found] gone"},
        {std::make_exception_ptr(storage::StorageError("object-not-found", "gone")),
         "firebase_storage/object-not-found", "[firebase_storage/object-not-found] gone"},
        {std::make_exception_ptr(HttpError(HttpError::Kind::decode, QUrl(), 200, QStringLiteral("not UTF-8"))),
         "http/decode", "HTTP 200: not UTF-8"},
        {std::make_exception_ptr(HttpTimeoutError(QUrl(), 20)), "async/timeout", "timed out after 20 ms"},
        {std::make_exception_ptr(AuthFailure(QStringLiteral("too-many-requests"))), "auth/too-many-requests",
         "Too many attempts. Please wait and try again."},
        {std::make_exception_ptr(BusyException()), "reader/busy", "CLI is busy with another read_pass"},
    };
    for (const Case& c : cases) {
        try {
            // Catching the base class is part of the test: a family that didn't derive from Error
            // would land in the handler below and fail.
            std::rethrow_exception(c.error);
        } catch (const Error& error) {
            EXPECT_EQ(error.failureCode().text(), c.code);
            // Compares the characters, since two equal C strings may lie at different addresses.
            EXPECT_STREQ(error.what(), c.what);
        } catch (...) {
            ADD_FAILURE() << c.code;
        }
    }
    // An exception from outside the family has no code, so callers must check for null before
    // using the result.
    EXPECT_EQ(failureCodeOf(std::runtime_error("foreign")), nullptr);
}

} // namespace
} // namespace merovin
