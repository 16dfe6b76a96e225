#pragma once

#include "platform/errors/error.h"

#include <string>

namespace merovin::storage {

// A failure of object storage: "object-not-found", "unauthorized", "unauthenticated",
// "retry-limit-exceeded" (the service could not be reached: the message says "network"), "unknown".
// what() reads "[firebase_storage/<code>] <message>"; the failure code is {"firebase_storage", <code>}.
class StorageError : public Error {
public:
    StorageError(std::string code, std::string message, int httpStatus = 0);

    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }
    int httpStatus() const { return httpStatus_; }

private:
    std::string code_;
    std::string message_;
    int httpStatus_;
};

} // namespace merovin::storage
