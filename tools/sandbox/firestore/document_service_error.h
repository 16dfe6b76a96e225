#pragma once

#include "platform/http/http_message.h"

#include <stdexcept>
#include <string>

namespace merovin::sandbox {

// A refusal of the document service with its HTTP code and canonical status
// ("NOT_FOUND", "ALREADY_EXISTS", "FAILED_PRECONDITION", "INVALID_ARGUMENT", "PERMISSION_DENIED", ...).
class DocumentServiceError : public std::runtime_error {
public:
    DocumentServiceError(int httpCode, std::string status, const std::string& message)
        : std::runtime_error(message), httpCode_(httpCode), status_(std::move(status))
    {
    }

    int httpCode() const { return httpCode_; }
    const std::string& status() const { return status_; }

    static DocumentServiceError permissionDenied();
    static DocumentServiceError invalidArgument(const std::string& message);
    static DocumentServiceError notFound(const std::string& message);

    // {"error":{"code":...,"message":...,"status":...}}
    HttpResponse toResponse() const;

private:
    int httpCode_;
    std::string status_;
};

} // namespace merovin::sandbox
