#pragma once

#include "platform/json/json.h"
#include "platform/sqlite/sqlite_database.h"

#include <QString>
#include <optional>
#include <vector>

namespace merovin::sandbox {

struct ProviderLink {
    QString providerId;  // "google.com", "apple.com"
    QString federatedId; // the provider's subject
    QString email;
    QString displayName;
    QString photoUrl;
};

struct Account {
    QString uid;
    QString email;        // empty for anonymous and custom-token users
    QString passwordHash; // empty without a password
    QString displayName;
    QString photoUrl;
    bool emailVerified = false;
    bool disabled = false;
    qint64 createdAtMs = 0;
    qint64 lastLoginAtMs = 0;
    qint64 passwordUpdatedAtMs = 0;
    std::vector<ProviderLink> providers;
};

struct RefreshTokenRecord {
    QString uid;
    QString provider; // sign_in_provider of the session
    Json claims;      // custom claims carried into refreshed ID tokens
    bool revoked = false;
};

struct OutboxMessage {
    qint64 id = 0;
    QString email;
    QString kind; // PASSWORD_RESET, EMAIL_SIGNIN, VERIFY_EMAIL
    QString oobCode;
    QString link;
    qint64 createdAtMs = 0;
};

struct OobCodeRecord {
    QString email;
    QString kind;
    qint64 createdAtMs = 0;
};

// Accounts, provider links, refresh tokens (hashed), failed sign-ins, one-time codes (hashed) and the
// mail outbox, in the sandbox database.
class AccountStore {
public:
    explicit AccountStore(SqliteDatabase& db);

    void insert(const Account& account);
    void save(const Account& account); // every column and the provider links
    void remove(const QString& uid);
    std::optional<Account> byUid(const QString& uid);
    std::optional<Account> byEmail(const QString& email);
    std::optional<Account> byProvider(const QString& providerId, const QString& federatedId);

    QString issueRefreshToken(const QString& uid, const QString& provider, const Json& claims, qint64 nowMs);
    std::optional<RefreshTokenRecord> refreshToken(const QString& token);
    void revokeRefreshTokens(const QString& uid);

    void recordFailedSignIn(const QString& uid, qint64 nowMs);
    int failedSignInsSince(const QString& uid, qint64 sinceMs);
    void clearFailedSignIns(const QString& uid);

    QString issueOobCode(const QString& email, const QString& kind, qint64 nowMs);
    // Consumes the code: a second use finds nothing.
    std::optional<OobCodeRecord> takeOobCode(const QString& code);

    void addToOutbox(const OutboxMessage& message);
    std::vector<OutboxMessage> outbox(const QString& email);

private:
    Account readAccount(SqliteStatement& statement);
    SqliteDatabase& db_;
};

} // namespace merovin::sandbox
