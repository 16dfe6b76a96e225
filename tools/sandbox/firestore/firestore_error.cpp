/*
 * Builds common refusals with HTTP code and status already paired, and renders a refusal as a JSON
 * response whose body repeats the code beside the message that std::runtime_error holds.
 */
#include "tools/sandbox/firestore/firestore_error.h"

namespace merovin::sandbox {

FirestoreError FirestoreError::permissionDenied()
{
    return {403, "PERMISSION_DENIED", "Missing or insufficient permissions."};
}

FirestoreError FirestoreError::invalidArgument(const std::string& message)
{
    return {400, "INVALID_ARGUMENT", message};
}

FirestoreError FirestoreError::notFound(const std::string& message)
{
    return {404, "NOT_FOUND", message};
}

HttpResponse FirestoreError::toResponse() const
{
    return HttpResponse::json(m_httpCode,
                              {{"error", {{"code", m_httpCode}, {"message", what()}, {"status", m_status}}}});
}

} // namespace merovin::sandbox
