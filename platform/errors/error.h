#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace merovin {

// The stable machine code of a failure: the family that raised it ("firebase_auth", "cloud_firestore",
// "http", ...) and the family's own code ("wrong-password", "unavailable", "network"). Never shown as it
// is: the application maps it to the user's text.
struct ErrorCode {
    std::string family;
    std::string value;

    // "<family>/<value>"
    std::string text() const { return family + '/' + value; }
    bool operator==(const ErrorCode&) const = default;
};

// The base of every failure the project raises: a machine code and the message, which what() gives.
class Error : public std::runtime_error {
public:
    Error(ErrorCode code, const std::string& message);

    const ErrorCode& failureCode() const { return code_; }

private:
    ErrorCode code_;
};

// The code of a caught exception: its own for an Error, null for a foreign one.
const ErrorCode* failureCodeOf(const std::exception& error);

} // namespace merovin
