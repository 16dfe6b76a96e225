#pragma once

#include "tools/sandbox/auth/account_store.h"
#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/core/sandbox_http.h"
#include "tools/sandbox/firestore/document_store.h"

#include <QStringList>

namespace merovin::sandbox {

// The sandbox-only endpoints under /sandbox/v1/ for tests and the demo: custom tokens, test-provider
// tokens, the mail outbox, revocation, disabling, the clock and entry-platform visits written as the back
// end writes them. Each needs the data folder's admin key in X-Sandbox-Admin-Key.
class AdminService {
public:
    AdminService(AccountStore& accounts, DocumentStore& documents, const TokenIssuer& tokens, SandboxClock& clock,
                 QByteArray adminKey);

    // `operation`: the path segment after "v1".
    HttpResponse handle(const HttpRequest& request, const QString& operation);

private:
    HttpResponse writeEntryVisit(const Json& body);

    AccountStore& accounts_;
    DocumentStore& documents_;
    const TokenIssuer& tokens_;
    SandboxClock& clock_;
    QByteArray adminKey_;
};

} // namespace merovin::sandbox
