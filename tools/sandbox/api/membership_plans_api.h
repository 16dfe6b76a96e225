#pragma once

#include "tools/sandbox/api/api_faults.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

namespace merovin::sandbox {

// POST /api/membership/plans: stores the plan document of the body in membership_plans under an id the
// server chooses, owned by the account the caller acts in (whatever userId the body names); answers 201
// with {"plan": {"id"}}. The body needs a text name; a missing created is now. A `templateId` must name a template
// of that account (403 for another account's, 404 for none).
class MembershipPlansApi {
public:
    MembershipPlansApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock, ApiFaults& faults)
        : documents_(documents), callers_(callers), clock_(clock), faults_(faults)
    {
    }

    HttpResponse handleCreate(const HttpRequest& request);

private:
    DocumentStore& documents_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    ApiFaults& faults_;
};

} // namespace merovin::sandbox
