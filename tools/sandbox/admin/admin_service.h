#pragma once

#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <map>
#include <string>

namespace merovin::sandbox {

// The sandbox-only endpoints under /sandbox/v1/ for tests and the demo: custom tokens, test-provider
// tokens, the mail outbox, revocation, disabling, the clock, the pass API's failure and entry-platform visits
// written as the back end writes them. Each needs the data folder's admin key in X-Sandbox-Admin-Key.
class AdminService {
public:
    AdminService(AccountStore& accounts, DocumentStore& documents, const TokenIssuer& tokens, SandboxClock& clock,
                 QByteArray adminKey, std::atomic<int>& passApiFailure);

    // Whether the request carries the admin key.
    bool authorized(const HttpRequest& request) const;
    // `operation`: the path segment after "v1".
    HttpResponse handle(const HttpRequest& request, const QString& operation);
    // Arms a fault of the pass API's next update ("passApiFault": {"fault": kind}).
    void setPassFaults(std::function<bool(const std::string&)> arm) { armPassFault_ = std::move(arm); }

    // A further POST operation of another service, given the JSON body.
    using Operation = std::function<HttpResponse(const Json& body)>;
    void addOperation(const QString& name, Operation operation) { operations_[name] = std::move(operation); }

private:
    HttpResponse writeEntryVisit(const Json& body);

    AccountStore& accounts_;
    DocumentStore& documents_;
    const TokenIssuer& tokens_;
    SandboxClock& clock_;
    QByteArray adminKey_;
    std::atomic<int>& passApiFailure_;
    std::map<QString, Operation> operations_;
    std::function<bool(const std::string&)> armPassFault_;
};

} // namespace merovin::sandbox
