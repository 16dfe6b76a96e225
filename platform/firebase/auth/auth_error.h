#pragma once

#include "platform/errors/error.h"

#include <string>

namespace merovin::auth {

// A failure of the authentication service with the client libraries' kebab-case code
// ("wrong-password", "user-not-found", "too-many-requests", "network-request-failed", ...).
// what() reads "[firebase_auth/<code>] <message>"; the failure code is {"firebase_auth", <code>}.
class AuthError : public Error {
public:
    AuthError(std::string code, std::string message);

    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }

    static AuthError network(const std::string& detail);

private:
    std::string code_;
    std::string message_;
};

// The code of a service error message: "INVALID_PASSWORD" -> "wrong-password",
// "WEAK_PASSWORD : Password should be …" -> "weak-password"; unknown ones -> "internal-error".
std::string authCodeFromServerMessage(const std::string& serverMessage);

} // namespace merovin::auth
