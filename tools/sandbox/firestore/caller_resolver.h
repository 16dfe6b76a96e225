#pragma once

#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/firestore/security_rules.h"

#include <QByteArray>

namespace merovin::sandbox {

struct CallerResolution {
    enum class Outcome { signedIn, noToken, badToken };
    Outcome outcome = Outcome::noToken;
    Caller caller;
};

// Turns an ID token into the caller and the accounts it may act in: its own uid, the accounts of its
// active `memberships`, and the `mainUserId` of each `employees` record that names its e-mail.
class CallerResolver {
public:
    CallerResolver(DocumentStore& documents, const TokenIssuer& tokens) : documents_(documents), tokens_(tokens) {}

    CallerResolution resolve(const QByteArray& idToken);
    void addGrants(Caller& caller);

private:
    DocumentStore& documents_;
    const TokenIssuer& tokens_;
};

} // namespace merovin::sandbox
