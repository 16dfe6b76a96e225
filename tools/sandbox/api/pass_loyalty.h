#pragma once

#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/document_store.h"

#include <string>

namespace merovin::sandbox {

// The loyalty operations of the pass update: `stampOperation` ("add", "set" or "claimTier" of a reached,
// unclaimed tier) and `balanceOperation` ("add", "subtract" or "set"; never below 0) change a pass of
// `account` and answer its new state; each writes a scan_events entry (stamp, redeem or balance) with the
// body's deviceId and locationId. A pass of another account is refused (403) and nothing changes.
class PassLoyalty {
public:
    static bool isLoyaltyBody(const Json& body);
    // Inside the caller's transaction.
    static HttpResponse apply(DocumentStore& documents, const Json& body, const std::string& account, qint64 nowMs);
};

} // namespace merovin::sandbox
