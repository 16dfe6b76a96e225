#pragma once

#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace merovin::sandbox {

// The pass API's update (PATCH /pass and the web host's /api/pass). The caller is the account of an
// X-API-Key (the key in its users document) or a signed-in caller (bearer ID token) acting in the account
// of X-Merovin-Account, else its own; only passes of that account change. Body: `id`, and any of
// `isValid`, `customFields` (stored as given: it replaces the pass's whole map), `membershipPlanId`,
// `validUntil` (into customFields). A team member who may only scan may use up a pass (`isValid` false) and
// count an arrival (customFields as stored with `membershipArrivals` one higher). A body with `stampOperation`
// or `balanceOperation` changes the loyalty counters instead (PassLoyalty). An armed fault hits the next
// update after it is applied: its connection is dropped, or its answer garbled. Every update that
// changes a pass records one scan_events entry of the account: "freeze" or "unfreeze" by its
// `activityHint`, "validity" for an isValid change, "renewal" for a new validUntil or plan.
//
// The creation (POST /pass, /pass/ and /api/pass): `passes` with one entry whose template, and member when
// named, belong to the caller's account (else 403, nothing written); writes the passes document and answers
// 201 with its `id` and, when the phone was to be texted, `delivery.phone` ({status, testMessagesLeft}) by the
// account's users document (phoneDelivery). A creation sent with an Idempotency-Key makes one pass for the account
// and that key: the same key again gets the first 201 and writes nothing (a refused creation is not kept). An e-mail ("PASS_EMAIL") and a text that went out ("PASS_" and
// its channel, under the phone number) go to the outbox.
// While `failure` holds a status, every creation answers it and writes nothing.
// The answer's `delivery.phone` and the channel the text went out on (empty when it was held back).
struct PhoneDeliveryOutcome {
    Json answer;
    std::string channel;
};

class PassApi {
public:
    static constexpr qint64 kKeyLifetimeMs = 24LL * 60 * 60 * 1000;
    static constexpr qsizetype kMaxKeyLength = 200;

    PassApi(DocumentStore& documents, CallerResolver& callers, const SandboxClock& clock, AccountStore& outbox,
            const std::atomic<int>& failure);

    HttpResponse handleUpdate(const HttpRequest& request);
    HttpResponse handleCreate(const HttpRequest& request);
    // POST /pass/<id>/resend (also under /api): texts the pass link again to `phone` for a pass of the
    // caller's account (else 404), through the outbox, answering `delivery.phone` like a creation.
    HttpResponse handleResend(const HttpRequest& request, const std::string& passId);
    // The account the request acts in, or the refusal in `refusal`; the other app API endpoints ask it too.
    std::optional<std::string> accountOf(const HttpRequest& request, HttpResponse& refusal);
    // Whether the caller of a request acting in `account` may do one of `permissions` (callerMayDo).
    bool callerMay(const HttpRequest& request, const std::string& account, const std::vector<std::string>& permissions);
    // "drop", "garble" or "none"; false for another kind.
    bool armFault(const std::string& kind);

private:
    // Applies a checked body to a pass of `account`; throws DocumentServiceError for refused values.
    HttpResponse update(const Json& body, const std::string& account);
    HttpResponse create(const Json& body, const std::string& account);
    // The answer first given to `key` for `account` (none without a key or for a new one), and its keeping.
    std::optional<HttpResponse> recallAnswer(const std::string& account, const QByteArray& key);
    void rememberAnswer(const std::string& account, const QByteArray& key, const HttpResponse& answer);
    // The outcome of texting `phone` for `account`: "invalid_number", "no_channel" without an enabled channel,
    // "sent" on the first enabled one while `messageCredit.cents` pays its rate, else the free tests of
    // `testMessages` ("test" to a verified number while `freeLeft` lasts, "used_up", "not_verified" with the
    // count), "no_credit" without them; "sent" on the channel for an account that keeps neither.
    PhoneDeliveryOutcome phoneDelivery(const std::string& account, const std::string& phone);
    // The activity entry of an applied update, when it is one of those recorded.
    void recordActivity(const Json& body, const std::string& account, const firestore::Map& pass,
                        const firestore::Map& before, const firestore::Map& after, bool validityChanged);

    enum class Fault { none, drop, garble };

    DocumentStore& documents_;
    CallerResolver& callers_;
    const SandboxClock& clock_;
    AccountStore& outbox_;
    const std::atomic<int>& failure_;
    std::atomic<Fault> nextFault_{Fault::none};
};

} // namespace merovin::sandbox
