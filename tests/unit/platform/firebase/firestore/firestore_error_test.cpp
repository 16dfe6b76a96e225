/*
 * Checks how a FirestoreError gets its code from wire text, from an enum value, from an HTTP
 * answer and from a network failure. Callers can branch on errorCode and isOffline, while code and
 * what keep the text as it came, so a code without an enum value of its own is still readable.
 */
#include "platform/firebase/firestore/firestore_error.h"

#include "platform/http/http_message.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace merovin::firestore {
namespace {

TEST(FirestoreErrorCodes, TheCodesCallersBranchOnReadAsTheirValueTheRestAsOther)
{
    struct Case {
        const char* wire;
        FirestoreErrorCode code;
        bool offline;
    } cases[] = {
        {"unavailable", FirestoreErrorCode::unavailable, true},
        {"deadline-exceeded", FirestoreErrorCode::deadlineExceeded, true},
        {"not-found", FirestoreErrorCode::notFound, false},
        {"permission-denied", FirestoreErrorCode::permissionDenied, false},
        {"failed-precondition", FirestoreErrorCode::failedPrecondition, false},
        {"cancelled", FirestoreErrorCode::cancelled, false},
        {"resource-exhausted", FirestoreErrorCode::other, false},
        {"Unavailable", FirestoreErrorCode::other, false},
    };
    // Matching is case-sensitive: "Unavailable" reads as other and not offline, yet code() still
    // returns it with its capital.
    for (const auto& c : cases) {
        const FirestoreError error(c.wire, "text");
        EXPECT_EQ(error.errorCode(), c.code) << c.wire;
        EXPECT_EQ(error.isOffline(), c.offline) << c.wire;
        // The wire text stays in the error and its message.
        EXPECT_EQ(error.code(), c.wire);
        EXPECT_EQ(std::string(error.what()), "[cloud_firestore/" + std::string(c.wire) + "] text");
    }
    // The other direction: an error built from the enum value gets the hyphenated wire text.
    EXPECT_EQ(FirestoreError(FirestoreErrorCode::deadlineExceeded, "slow").code(), "deadline-exceeded");
}

TEST(FirestoreErrorCodes, AnswersOfTheServiceCarryTheirCode)
{
    // The body's PERMISSION_DENIED becomes the enum value permissionDenied, and the message still
    // contains the service's own spelling.
    const HttpResponse refused =
        HttpResponse::json(403, Json{{"error", {{"status", "PERMISSION_DENIED"}, {"message", "Missing rights."}}}});
    const FirestoreError denied = FirestoreError::fromResponse(refused);
    EXPECT_EQ(denied.errorCode(), FirestoreErrorCode::permissionDenied);
    EXPECT_NE(denied.message().find("PERMISSION_DENIED"), std::string::npos);

    // A 504 with no error body: the status alone is enough to count as offline.
    HttpResponse gateway;
    gateway.status = 504;
    EXPECT_TRUE(FirestoreError::fromResponse(gateway).isOffline());
    EXPECT_TRUE(FirestoreError::network("refused").isOffline());
}

} // namespace
} // namespace merovin::firestore
