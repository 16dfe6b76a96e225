/*
 * Pairs each common refusal's HTTP code with its canonical status string, so throwing code
 * supplies at most a message, and renders any refusal as a JSON reply.
 */
#include "tools/sandbox/firestore/document_service_error.h"

#include "platform/json/json.h"

namespace merovin::sandbox {

DocumentServiceError DocumentServiceError::permissionDenied()
{
    return {403, "PERMISSION_DENIED", "Missing or insufficient permissions."};
}

DocumentServiceError DocumentServiceError::invalidArgument(const std::string& message)
{
    return {400, "INVALID_ARGUMENT", message};
}

DocumentServiceError DocumentServiceError::notFound(const std::string& message)
{
    return {404, "NOT_FOUND", message};
}

HttpResponse DocumentServiceError::toResponse() const
{
    // One field feeds both the reply's HTTP status and the body's code, so they cannot disagree:
    // notFound gives 404 in both.
    return HttpResponse::json(httpCode_, {{"error", {{"code", httpCode_}, {"message", what()}, {"status", status_}}}});
}

} // namespace merovin::sandbox
