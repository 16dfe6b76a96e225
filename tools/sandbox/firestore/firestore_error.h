#pragma once

#include "platform/http/http_message.h"

#include <stdexcept>
#include <string>

namespace merovin::sandbox {

// A refusal of the document service with its HTTP code and canonical status
// ("NOT_FOUND", "ALREADY_EXISTS", "FAILED_PRECONDITION", "INVALID_ARGUMENT", "PERMISSION_DENIED", ...).
class FirestoreError : public std::runtime_error {
public:
    FirestoreError(int httpCode, std::string status, const std::string& message)
        : std::runtime_error(message), m_httpCode(httpCode), m_status(std::move(status))
    {
    }

    int httpCode() const { return m_httpCode; }
    const std::string& status() const { return m_status; }

    static FirestoreError permissionDenied();
    static FirestoreError invalidArgument(const std::string& message);
    static FirestoreError notFound(const std::string& message);

    // {"error":{"code":...,"message":...,"status":...}}
    HttpResponse toResponse() const;

private:
    int m_httpCode;
    std::string m_status;
};

} // namespace merovin::sandbox
