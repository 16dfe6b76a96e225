#pragma once

#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"

#include <QStringList>
#include <functional>
#include <string>

namespace merovin::sandbox {

// The sandbox-only endpoints under /sandbox/v1/ for tests and the demo: custom tokens, test-provider
// tokens, the mail outbox, revocation, disabling and the clock. Each needs the data folder's admin key
// in X-Sandbox-Admin-Key.
class AdminService {
public:
    AdminService(AccountStore& accounts, const TokenIssuer& tokens, SandboxClock& clock, QByteArray adminKey);

    // `operation`: the path segment after "v1".
    HttpResponse handle(const HttpRequest& request, const QString& operation);
    // Arms a fault of the pass API's next update ("passApiFault": {"fault": kind}).
    void setPassFaults(std::function<bool(const std::string&)> arm) { armPassFault_ = std::move(arm); }

private:
    AccountStore& accounts_;
    const TokenIssuer& tokens_;
    SandboxClock& clock_;
    QByteArray adminKey_;
    std::function<bool(const std::string&)> armPassFault_;
};

} // namespace merovin::sandbox
