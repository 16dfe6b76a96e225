#pragma once

#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <optional>
#include <string>

namespace merovin::sandbox {

// The account an app API request acts in: the account of an X-API-Key (the key in its users document), or
// a signed-in caller (bearer ID token) acting in the account of X-Merovin-Account, else its own. None with
// the refusal (401 or 403) in `refusal`.
std::optional<std::string> apiAccountOf(DocumentStore& documents, CallerResolver& callers, const HttpRequest& request,
                                        HttpResponse& refusal);

} // namespace merovin::sandbox
