#pragma once

#include "platform/errors/error.h"

#include <string>
#include <string_view>

namespace merovin {
struct HttpResponse;
}

namespace merovin::firestore {

// The codes callers branch on; every other code reads as `other` (its text stays in code()).
enum class FirestoreErrorCode {
    other,
    cancelled,
    notFound,
    permissionDenied,
    failedPrecondition,
    unavailable,
    deadlineExceeded,
};

// "not-found" -> notFound; an unknown text -> other.
FirestoreErrorCode firestoreErrorCode(std::string_view code);
// notFound -> "not-found"; other -> "unknown".
std::string firestoreErrorCodeText(FirestoreErrorCode code);

// A failure of the document store, with the database's code ("permission-denied", "not-found",
// "unavailable", "deadline-exceeded", "failed-precondition", "invalid-argument", "aborted",
// "unauthenticated", ...). what() reads "[cloud_firestore/<code>] <message>"; the message of a refused
// request contains "PERMISSION_DENIED" and that of an unreachable server "network". The failure code is
// {"cloud_firestore", <code>}.
class FirestoreError : public Error {
public:
    FirestoreError(std::string code, std::string message);
    FirestoreError(FirestoreErrorCode code, std::string message);

    // The code as the wire names it ("permission-denied").
    const std::string& code() const { return code_; }
    FirestoreErrorCode errorCode() const { return errorCode_; }
    const std::string& message() const { return message_; }
    // The server could not be reached or did not answer in time: the cache may answer instead.
    bool isOffline() const
    {
        return errorCode_ == FirestoreErrorCode::unavailable || errorCode_ == FirestoreErrorCode::deadlineExceeded;
    }

    // From an error answer of the REST API: {"error": {"code": 403, "status": "PERMISSION_DENIED", ...}}.
    static FirestoreError fromResponse(const HttpResponse& response);
    static FirestoreError network(const std::string& detail);
    static FirestoreError timeout();

private:
    std::string code_;
    FirestoreErrorCode errorCode_;
    std::string message_;
};

// "PERMISSION_DENIED" -> "permission-denied".
std::string codeFromStatus(const std::string& status);
// The status of an HTTP code when the body names none (404 -> "not-found", ...).
std::string codeFromHttpStatus(int status);

} // namespace merovin::firestore
