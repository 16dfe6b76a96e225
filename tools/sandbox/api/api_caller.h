#pragma once

#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <optional>
#include <string>

namespace merovin::sandbox {

// The account an app API request acts in: the account whose users document holds its X-API-Key, or a
// signed-in caller (bearer ID token) acting in X-Merovin-Account, else in its own; none with the refusal
// (401, or 403 for an account the caller may not act in) in `refusal`.
std::optional<std::string> actingAccountOf(DocumentStore& documents, CallerResolver& callers,
                                           const HttpRequest& request, HttpResponse& refusal);

// A whole JSON number that fits int64, else nullopt.
std::optional<int64_t> wholeNumberOf(const Json& json);

// The document value of a body value; throws DocumentServiceError for a number no document value holds.
firestore::Value valueOf(const Json& json);

} // namespace merovin::sandbox
