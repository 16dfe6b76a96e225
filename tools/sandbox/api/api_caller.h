#pragma once

#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <optional>
#include <string>
#include <vector>

namespace merovin::sandbox {

// The account an app API request acts in: the account whose users document holds the X-API-Key, or for a
// signed-in caller (bearer ID token) the account of X-Merovin-Account, else its own. None with the refusal
// (401 or 403) in `refusal`.
std::optional<std::string> actingAccountOf(const HttpRequest& request, DocumentStore& documents,
                                           CallerResolver& callers, HttpResponse& refusal);

// The account a request acts in when the signed-in caller (bearer ID token) owns it: for what stays the
// owner's own (companies, certificates, payments, invoices, the team). The account's key alone does not
// tell who holds it (its staff logins read it for their desk work) and is refused (403), as are a staff
// login and a team member.
std::optional<std::string> signedInOwnerOf(const HttpRequest& request, DocumentStore& documents,
                                           CallerResolver& callers, HttpResponse& refusal);

// Whether the caller of a request acting in `account` may do one of `permissions`: always with the account's
// own key, as its owner and at its desk (a staff login); a team member as its membership's role and list allow.
bool callerMayDo(const HttpRequest& request, const std::string& account, CallerResolver& callers,
                 const std::vector<std::string>& permissions);

// {"success": false, "error": "Your role doesn't allow this."} with 403 and the `reason`.
HttpResponse missingPermission();

// {"success": false, "error": message} with the status.
HttpResponse apiError(int status, const char* message);

} // namespace merovin::sandbox
