#pragma once

#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/firestore/security_rules.h"

#include <QByteArray>
#include <QHash>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace merovin::sandbox {

struct CallerResolution {
    enum class Outcome { signedIn, noToken, badToken };
    Outcome outcome = Outcome::noToken;
    Caller caller;
};

// Turns an ID token into the caller and the accounts it may act in: its own uid, the accounts of its
// active `memberships`, and the `mainUserId` of each `employees` record that names its e-mail. Tokens
// already verified, and the grants of a caller while neither collection has changed, are remembered (a
// few thousand of each; expiry is checked on every use).
class CallerResolver {
public:
    static constexpr std::size_t kMaxRemembered = 4096;

    CallerResolver(DocumentStore& documents, const TokenIssuer& tokens) : documents_(documents), tokens_(tokens) {}

    CallerResolution resolve(const QByteArray& idToken);
    void addGrants(Caller& caller);

private:
    struct VerifiedToken {
        std::string uid;
        std::string email; // verified e-mail in lower case, else empty
        qint64 expiresAtS = 0;
    };
    struct Grants {
        std::int64_t membershipsVersion = 0;
        std::int64_t employeesVersion = 0;
        std::set<std::string> accounts;
        std::set<std::string> employers;
        std::set<std::string> owned;
        std::map<std::string, TeamGrant> teamGrants;
    };

    // The token's uid and e-mail, or nullopt when it does not verify or has expired.
    std::optional<VerifiedToken> verified(const QByteArray& idToken);
    void readGrants(const std::string& uid, const std::string& email, Grants& grants);

    DocumentStore& documents_;
    const TokenIssuer& tokens_;
    QHash<QByteArray, VerifiedToken> tokensSeen_;
    std::map<std::pair<std::string, std::string>, Grants> grants_; // by uid and e-mail
};

} // namespace merovin::sandbox
