#pragma once

#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <atomic>
#include <optional>
#include <string>

namespace merovin::sandbox {

// The pass API's update (PATCH /pass and the web host's /api/pass). The caller is the account of an
// X-API-Key (the key in its users document) or a signed-in caller (bearer ID token) acting in the account
// of X-Merovin-Account, else its own; only passes of that account change. Body: `id`, and any of
// `isValid`, `customFields` (merged key by key into the stored map), `customFieldIncrements` (whole-number
// texts raised on the server from their stored value), `membershipPlanId`, `validUntil` (into customFields).
// An update sent with an Idempotency-Key is applied once for the account and that key: the same key again
// gets the first answer and changes nothing (keys are remembered for a day). A body with `stampOperation`
// or `balanceOperation` changes the loyalty counters instead (PassLoyalty). An armed fault hits the next
// update after it is applied: its connection is dropped, or its answer garbled.
class PassApi {
public:
    static constexpr qint64 kKeyLifetimeMs = 24LL * 60 * 60 * 1000;
    static constexpr qsizetype kMaxKeyLength = 200;

    PassApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock);

    HttpResponse handleUpdate(const HttpRequest& request);
    // "drop", "garble" or "none"; false for another kind.
    bool armFault(const std::string& kind);

private:
    // The account the request acts in, or the refusal in `refusal`.
    std::optional<std::string> accountOf(const HttpRequest& request, HttpResponse& refusal);
    // Applies a checked body to a pass of `account`; throws DocumentServiceError for refused values.
    HttpResponse update(const Json& body, const std::string& account);

    enum class Fault { none, drop, garble };

    DocumentStore& documents_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    std::atomic<Fault> nextFault_{Fault::none};
};

} // namespace merovin::sandbox
