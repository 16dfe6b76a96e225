#pragma once

#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QStringList>
#include <optional>
#include <string>

namespace merovin::sandbox {

// The app API's team endpoints, answered only for the account owner's X-API-Key (any other caller 403):
// /api/users/sub-accounts lists (GET), updates (PATCH) and removes (DELETE ?userId=) the account's
// `memberships`; /api/users/invitations lists, creates (POST) and cancels (DELETE ?invitationId=)
// `team_invitations`; GET /api/locations lists the account's locations. A list carrying an owner-only
// permission is refused (403, nothing written). Writer thread only.
class TeamApi {
public:
    TeamApi(DocumentStore& documents, CallerResolver& callers, AccountStore& accounts, const SandboxClock& clock)
        : documents_(documents), callers_(callers), accounts_(accounts), clock_(clock)
    {
    }

    // `segments` after "api": ["users", "sub-accounts" | "invitations"]; none for another path.
    std::optional<HttpResponse> handle(const HttpRequest& request, const QStringList& segments);
    HttpResponse listLocations(const HttpRequest& request);

    // Hook: the invitee accepts, which writes the active `memberships` record. `body`: invitationId and,
    // optionally, userId (else the account signed up with the invitation's e-mail).
    HttpResponse acceptInvitation(const Json& body);

private:
    std::optional<std::string> ownerOf(const HttpRequest& request, HttpResponse& refusal);
    HttpResponse listSubAccounts(const std::string& account);
    HttpResponse updateSubAccount(const std::string& account, const HttpRequest& request);
    HttpResponse deleteSubAccount(const std::string& account, const HttpRequest& request);
    HttpResponse listInvitations(const std::string& account);
    HttpResponse createInvitation(const std::string& account, const HttpRequest& request);
    HttpResponse cancelInvitation(const std::string& account, const HttpRequest& request);
    std::optional<StoredDocument> membershipOf(const std::string& account, const std::string& userId);
    void write(StoredDocument document);

    DocumentStore& documents_;
    CallerResolver& callers_;
    AccountStore& accounts_;
    const SandboxClock& clock_;
};

} // namespace merovin::sandbox
