#pragma once

#include <exception>
#include <optional>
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

// A text written for the user, already in their language (built from the catalogue).
struct UserText {
    std::string text;
};

// The base of every failure the project raises: a machine code, the message what() gives (for the log),
// the text for the user when the raiser wrote one, and the failure it wraps when it wraps one.
class Error : public std::runtime_error {
public:
    Error(ErrorCode code, const std::string& message, std::exception_ptr cause = nullptr);
    // The user's text is also the message.
    Error(ErrorCode code, UserText shown, std::exception_ptr cause = nullptr);

    const ErrorCode& failureCode() const { return code_; }
    const std::optional<std::string>& userText() const { return userText_; }
    const std::exception_ptr& cause() const { return cause_; }

private:
    ErrorCode code_;
    std::optional<std::string> userText_;
    std::exception_ptr cause_;
};

// The code of a caught exception: its own for an Error, null for a foreign one.
const ErrorCode* failureCodeOf(const std::exception& error);

// The failure a caught exception wraps: null for a foreign one or one that wraps none.
std::exception_ptr failureCauseOf(const std::exception& error);

} // namespace merovin
