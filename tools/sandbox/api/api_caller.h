#pragma once

#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <optional>
#include <string>

namespace merovin::sandbox {

// The account an app API request acts in: the account whose users document holds the X-API-Key, or for a
// signed-in caller (bearer ID token) the account of X-Merovin-Account, else its own. None with the refusal
// (401 or 403) in `refusal`.
std::optional<std::string> actingAccountOf(const HttpRequest& request, DocumentStore& documents,
                                           CallerResolver& callers, HttpResponse& refusal);

// {"success": false, "error": message} with the status.
HttpResponse apiError(int status, const char* message);

} // namespace merovin::sandbox
