#pragma once

#include "tools/sandbox/api/api_faults.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

namespace merovin::sandbox {

// The payment account's side of plan prices: POST /api/stripe/prices/create and /archive. Only a caller
// acting in the company's account is served, and only for a mode of the company with a connected account
// whose charges are enabled. Each price is recorded in stripe_prices (account, company, connected account,
// mode, cents, billing) with its archive; prices() lists them, oldest first, for tests.
class StripePricesApi {
public:
    StripePricesApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock, ApiFaults& faults)
        : documents_(documents), callers_(callers), clock_(clock), faults_(faults)
    {
    }

    // `operation`: "create" or "archive".
    HttpResponse handle(const HttpRequest& request, const QString& operation);
    // {"prices": [...]} in the order they were made.
    HttpResponse prices();

private:
    HttpResponse create(const Json& body, const std::string& account, const std::string& connectedAccount);
    HttpResponse archive(const Json& body, const std::string& account, const std::string& connectedAccount);

    DocumentStore& documents_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    ApiFaults& faults_;
    int64_t made_ = 0;
};

} // namespace merovin::sandbox
