#pragma once

#include <stdexcept>
#include <string>

namespace merovin {
struct HttpResponse;
}

namespace merovin::firestore {

// A failure of the document store, with the database's code ("permission-denied", "not-found",
// "unavailable", "deadline-exceeded", "failed-precondition", "invalid-argument", "aborted",
// "unauthenticated", ...). what() reads "[cloud_firestore/<code>] <message>"; the message of a refused
// request contains "PERMISSION_DENIED" and that of an unreachable server "network".
class FirestoreError : public std::runtime_error {
public:
    FirestoreError(std::string code, std::string message);

    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }
    // The server could not be reached or did not answer in time: the cache may answer instead.
    bool isOffline() const { return code_ == "unavailable" || code_ == "deadline-exceeded"; }

    // From an error answer of the REST API: {"error": {"code": 403, "status": "PERMISSION_DENIED", ...}}.
    static FirestoreError fromResponse(const HttpResponse& response);
    static FirestoreError network(const std::string& detail);
    static FirestoreError timeout();

private:
    std::string code_;
    std::string message_;
};

// "PERMISSION_DENIED" -> "permission-denied".
std::string codeFromStatus(const std::string& status);
// The status of an HTTP code when the body names none (404 -> "not-found", ...).
std::string codeFromHttpStatus(int status);

} // namespace merovin::firestore
