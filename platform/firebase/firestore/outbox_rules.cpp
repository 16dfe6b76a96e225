/*
 * Judges by error code whether a queued write is refused for good, and reads the uid out of an ID
 * token; neither function keeps state.
 */
#include "platform/firebase/firestore/outbox_rules.h"

#include "platform/firebase/auth/firebase_auth.h"
#include "platform/json/json.h"

#include <array>
#include <string_view>

Q_LOGGING_CATEGORY(lcOutbox, "merovin.outbox")

namespace merovin::firestore {

bool isFinalRefusal(const FirestoreError& error)
{
    static constexpr std::array<std::string_view, 6> kFinal = {
        "permission-denied", "invalid-argument", "failed-precondition", "out-of-range", "not-found", "already-exists",
    };
    // Codes are compared whole, so one that is not listed counts as not final.
    for (const std::string_view code : kFinal) {
        if (error.code() == code) {
            return true;
        }
    }
    return false;
}

std::string tokenUserId(const std::string& token)
{
    const Json claims = auth::readJwtClaims(token);
    const std::string uid = jsonString(claims, "user_id", "");
    // An empty user_id is treated like a missing one.
    return uid.empty() ? jsonString(claims, "sub", "") : uid;
}

} // namespace merovin::firestore
