#pragma once

#include "tools/sandbox/api/pass_api.h"
#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QStringList>

namespace merovin::sandbox {

// The app API's account endpoints under /api/account/ and the price list under /api/messaging/:
// - the reader key of the account whose API key the caller sends (X-API-Key), read from its users document;
// - the test phones of the account the caller acts in (as the pass API decides it), kept in its users
//   document as `testMessages.phones` (at most 3). A code is texted to the admin outbox (the number as its
//   address, kind "testPhoneCode") instead of a phone: one per number every 30 s, valid 10 min on the
//   sandbox clock, 5 wrong tries;
// - the price per message of each channel, from the document config/messagingRates.
// Codes and keys are never logged.
class AccountApi {
public:
    static constexpr int kMaxTestPhones = 3;
    static constexpr qint64 kResendAfterMs = 30'000;
    static constexpr qint64 kCodeLifetimeMs = 10 * 60'000;
    static constexpr int kMaxAttempts = 5;

    AccountApi(DocumentStore& documents, PassApi& callers, AccountStore& outbox, const SandboxClock& clock);

    // segments after "api/account"
    HttpResponse handle(const HttpRequest& request, const QStringList& segments);
    // GET /api/messaging/rates
    HttpResponse rates(const HttpRequest& request);

private:
    HttpResponse nfcKey(const HttpRequest& request);
    HttpResponse sendCode(const std::string& account, const Json& body);
    HttpResponse verifyCode(const std::string& account, const Json& body);
    HttpResponse removePhone(const std::string& account, const Json& body);

    DocumentStore& documents_;
    PassApi& callers_;
    AccountStore& outbox_;
    const SandboxClock& clock_;
};

} // namespace merovin::sandbox
