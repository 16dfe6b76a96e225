#pragma once

#include "tools/sandbox/analytics/analytics_ledger.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

namespace merovin::sandbox {

// GET /api/analytics/loyalty and /api/analytics/template: reports computed from the acting account's own
// passes, members and activity log over the range (kept in memory by the ledger), days cut in the `tz` zone (UTC when none or unknown).
// Only templates of the acting account count; a team member needs "analytics.view", and with only
// "analytics.viewOwnLocation" gets the figures of their primary location. `config/analytics` with
// `enabled` false switches both off (404).
class AnalyticsApi {
public:
    AnalyticsApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock)
        : documents_(documents), callers_(callers), clock_(clock), ledger_(documents)
    {
    }

    // Starts reading the accounts' analytics on a worker, so the first report need not (see AnalyticsLedger).
    void readAhead(const QString& databaseFile) { ledger_.readAhead(databaseFile, clock_.nowMs()); }

    // `kind` is "loyalty" or "template".
    HttpResponse handle(const HttpRequest& request, const QString& kind);

private:
    DocumentStore& documents_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    AnalyticsLedger ledger_;
};

} // namespace merovin::sandbox
