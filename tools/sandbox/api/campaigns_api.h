#pragma once

#include "tools/sandbox/api/api_faults.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QStringList>
#include <optional>

namespace merovin::sandbox {

// /api/campaigns for the account the caller acts in: GET ?templateId= lists that template's campaigns;
// POST creates one (the template must be the account's, with a known trigger and a non-blank title and
// body; an Idempotency-Key seen before answers the campaign it made); PATCH /api/campaigns/{id} moves
// draft to active and active and paused both ways; DELETE /api/campaigns/{id} archives (archived is
// final). A team member needs "campaigns.create", "campaigns.edit" or "campaigns.delete" (403 with
// `error` and `reason` otherwise). Active campaigns that are due are delivered into `push_outbox` on the
// sandbox clock when the account's campaigns are read, and count in `stats.sent`. A fault armed for
// "/api/campaigns" answers the next create without acting.
class CampaignsApi {
public:
    CampaignsApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock, ApiFaults& faults)
        : documents_(documents), callers_(callers), clock_(clock), faults_(faults)
    {
    }

    // None when the path is not the campaign resource.
    std::optional<HttpResponse> handle(const HttpRequest& request, const QStringList& segments);

private:
    HttpResponse list(const HttpRequest& request, const std::string& account);
    HttpResponse create(const HttpRequest& request, const std::string& account);
    HttpResponse setStatus(const HttpRequest& request, const std::string& account, const std::string& id);
    HttpResponse archive(const HttpRequest& request, const std::string& account, const std::string& id);
    // A refusal when a team member lacks `permission` in `account`.
    std::optional<HttpResponse> refusalWithout(const HttpRequest& request, const std::string& account,
                                               const char* permission);
    void deliverDue(const std::string& account);

    DocumentStore& documents_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    ApiFaults& faults_;
};

} // namespace merovin::sandbox
