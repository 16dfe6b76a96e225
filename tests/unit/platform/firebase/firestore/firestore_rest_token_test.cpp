/*
 * Makes the token provider fail in different ways and checks which Firestore code the failed
 * document read reports. The kind of error decides: an unreachable service gives "unavailable", a
 * timeout "deadline-exceeded", and the other failures here "unauthenticated".
 */
#include "platform/firebase/auth/auth_error.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/firebase/firestore/firestore_rest.h"
#include "platform/http/http_error.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace merovin::firestore {
namespace {

// A token provider that fails with `error` before any request is made.
IdTokenProvider failingTokens(std::exception_ptr error)
{
    // The error is captured by value, so the provider can be called after failingTokens has
    // returned.
    return [error]() -> QCoro::Task<std::string> {
        std::rethrow_exception(error);
        // Never reached, but the co_return makes this lambda a coroutine, so the error is thrown
        // inside the task and surfaces where the token is awaited.
        co_return std::string();
    };
}

TEST(FirestoreRestTokens, AFailedTokenIsClassifiedByItsKindNotItsWords)
{
    const QUrl url(QStringLiteral("http://127.0.0.1:1/token"));
    struct Case {
        const char* name;
        std::exception_ptr error;
        const char* code;
    };
    // Two rows carry "network" in their text only, a status 400 and a plain runtime_error; both
    // must stay "unauthenticated".
    const Case cases[] = {
        {"refused connection",
         std::make_exception_ptr(HttpError(HttpError::Kind::network, url, 0, QStringLiteral("Connection refused"))),
         "unavailable"},
        {"identity service unreachable", std::make_exception_ptr(auth::AuthError::network("")), "unavailable"},
        {"no answer in time", std::make_exception_ptr(HttpTimeoutError(url, 100)), "deadline-exceeded"},
        {"a refusal that mentions the network",
         std::make_exception_ptr(HttpError(HttpError::Kind::status, url, 400, QStringLiteral("network"))),
         "unauthenticated"},
        {"signed out", std::make_exception_ptr(auth::AuthError("no-current-user", "No user is signed in.")),
         "unauthenticated"},
        {"words only", std::make_exception_ptr(std::runtime_error("network down")), "unauthenticated"},
    };
    FirestoreSettings settings;
    settings.baseUrl = QStringLiteral("http://127.0.0.1:1");
    for (const Case& c : cases) {
        // A new client for each row, so that no state from an earlier failure carries over.
        FirestoreRest rest(settings, failingTokens(c.error));
        try {
            test::runTask(rest.getDocument(ResourcePath({"members", "m1"})));
            // Reached only if the read did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FirestoreError& error) {
            EXPECT_EQ(error.code(), c.code) << c.name;
        }
    }
}

} // namespace
} // namespace merovin::firestore
