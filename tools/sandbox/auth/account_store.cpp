#include "tools/sandbox/auth/account_store.h"

#include "tools/sandbox/core/digest.h"
#include "tools/sandbox/core/secret_file.h"

namespace merovin::sandbox {

namespace {

constexpr auto kAccountColumns =
    "uid, email, password_hash, display_name, photo_url, email_verified, disabled, created_at, last_login_at, "
    "password_updated_at";

QString text(const SqliteStatement& statement, int column)
{
    return QString::fromStdString(statement.columnText(column));
}

std::optional<std::string> orNull(const QString& value)
{
    return value.isEmpty() ? std::nullopt : std::optional<std::string>(value.toStdString());
}

} // namespace

AccountStore::AccountStore(SqliteDatabase& db) : db_(db)
{
    db_.exec(R"(
CREATE TABLE IF NOT EXISTS accounts(
  uid TEXT PRIMARY KEY, email TEXT UNIQUE COLLATE NOCASE, password_hash TEXT, display_name TEXT, photo_url TEXT,
  email_verified INTEGER NOT NULL DEFAULT 0, disabled INTEGER NOT NULL DEFAULT 0, created_at INTEGER NOT NULL,
  last_login_at INTEGER NOT NULL DEFAULT 0, password_updated_at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS provider_links(
  provider_id TEXT NOT NULL, federated_id TEXT NOT NULL, uid TEXT NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,
  email TEXT, display_name TEXT, photo_url TEXT, PRIMARY KEY(provider_id, federated_id));
CREATE INDEX IF NOT EXISTS provider_links_by_uid ON provider_links(uid);
CREATE TABLE IF NOT EXISTS refresh_tokens(
  token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, provider TEXT NOT NULL, claims TEXT NOT NULL,
  created_at INTEGER NOT NULL, revoked INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS refresh_tokens_by_uid ON refresh_tokens(uid);
CREATE TABLE IF NOT EXISTS failed_sign_ins(uid TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS failed_sign_ins_by_uid ON failed_sign_ins(uid, at_ms);
CREATE TABLE IF NOT EXISTS oob_codes(
  code_hash TEXT PRIMARY KEY, email TEXT NOT NULL, kind TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS outbox(
  id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL COLLATE NOCASE, kind TEXT NOT NULL, oob_code TEXT,
  link TEXT, created_at INTEGER NOT NULL);
)");
}

void AccountStore::insert(const Account& account)
{
    db_.prepare("INSERT INTO accounts(uid, created_at) VALUES(?, ?)")
        .bind(1, account.uid)
        .bind(2, account.createdAtMs)
        .run();
    save(account);
}

void AccountStore::save(const Account& account)
{
    db_.prepare("UPDATE accounts SET email = ?, password_hash = ?, display_name = ?, photo_url = ?, "
                "email_verified = ?, disabled = ?, last_login_at = ?, password_updated_at = ? WHERE uid = ?")
        .bind(1, orNull(account.email.toLower()))
        .bind(2, orNull(account.passwordHash))
        .bind(3, orNull(account.displayName))
        .bind(4, orNull(account.photoUrl))
        .bind(5, std::int64_t{account.emailVerified})
        .bind(6, std::int64_t{account.disabled})
        .bind(7, account.lastLoginAtMs)
        .bind(8, account.passwordUpdatedAtMs)
        .bind(9, account.uid)
        .run();
    db_.prepare("DELETE FROM provider_links WHERE uid = ?").bind(1, account.uid).run();
    for (const ProviderLink& link : account.providers) {
        db_.prepare("INSERT OR REPLACE INTO provider_links VALUES(?, ?, ?, ?, ?, ?)")
            .bind(1, link.providerId)
            .bind(2, link.federatedId)
            .bind(3, account.uid)
            .bind(4, orNull(link.email))
            .bind(5, orNull(link.displayName))
            .bind(6, orNull(link.photoUrl))
            .run();
    }
}

void AccountStore::remove(const QString& uid)
{
    db_.prepare("DELETE FROM accounts WHERE uid = ?").bind(1, uid).run();
    db_.prepare("DELETE FROM refresh_tokens WHERE uid = ?").bind(1, uid).run();
    db_.prepare("DELETE FROM failed_sign_ins WHERE uid = ?").bind(1, uid).run();
}

Account AccountStore::readAccount(SqliteStatement& statement)
{
    Account account;
    account.uid = text(statement, 0);
    account.email = text(statement, 1);
    account.passwordHash = text(statement, 2);
    account.displayName = text(statement, 3);
    account.photoUrl = text(statement, 4);
    account.emailVerified = statement.columnInt(5) != 0;
    account.disabled = statement.columnInt(6) != 0;
    account.createdAtMs = statement.columnInt(7);
    account.lastLoginAtMs = statement.columnInt(8);
    account.passwordUpdatedAtMs = statement.columnInt(9);
    auto links = db_.prepare("SELECT provider_id, federated_id, email, display_name, photo_url FROM provider_links "
                             "WHERE uid = ? ORDER BY provider_id");
    links.bind(1, account.uid);
    while (links.step()) {
        account.providers.push_back({text(links, 0), text(links, 1), text(links, 2), text(links, 3), text(links, 4)});
    }
    return account;
}

std::optional<Account> AccountStore::byUid(const QString& uid)
{
    auto statement = db_.prepare(std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE uid = ?");
    statement.bind(1, uid);
    if (!statement.step()) {
        return std::nullopt;
    }
    return readAccount(statement);
}

std::optional<Account> AccountStore::byEmail(const QString& email)
{
    if (email.isEmpty()) {
        return std::nullopt;
    }
    auto statement = db_.prepare(std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE email = ?");
    statement.bind(1, email.toLower());
    if (!statement.step()) {
        return std::nullopt;
    }
    return readAccount(statement);
}

std::optional<Account> AccountStore::byProvider(const QString& providerId, const QString& federatedId)
{
    auto statement = db_.prepare("SELECT uid FROM provider_links WHERE provider_id = ? AND federated_id = ?");
    statement.bind(1, providerId).bind(2, federatedId);
    if (!statement.step()) {
        return std::nullopt;
    }
    return byUid(text(statement, 0));
}

QString AccountStore::issueRefreshToken(const QString& uid, const QString& provider, const Json& claims, qint64 nowMs)
{
    const QString token = randomToken(48);
    db_.prepare("INSERT INTO refresh_tokens(token_hash, uid, provider, claims, created_at) VALUES(?, ?, ?, ?, ?)")
        .bind(1, sha256Hex(token))
        .bind(2, uid)
        .bind(3, provider)
        .bind(4, toText(claims))
        .bind(5, nowMs)
        .run();
    return token;
}

std::optional<RefreshTokenRecord> AccountStore::refreshToken(const QString& token)
{
    auto statement = db_.prepare("SELECT uid, provider, claims, revoked FROM refresh_tokens WHERE token_hash = ?");
    statement.bind(1, sha256Hex(token));
    if (!statement.step()) {
        return std::nullopt;
    }
    RefreshTokenRecord record;
    record.uid = text(statement, 0);
    record.provider = text(statement, 1);
    record.claims = parseJson(statement.columnText(2)).value_or(Json::object());
    record.revoked = statement.columnInt(3) != 0;
    return record;
}

void AccountStore::revokeRefreshTokens(const QString& uid)
{
    db_.prepare("UPDATE refresh_tokens SET revoked = 1 WHERE uid = ?").bind(1, uid).run();
}

void AccountStore::recordFailedSignIn(const QString& uid, qint64 nowMs)
{
    db_.prepare("INSERT INTO failed_sign_ins(uid, at_ms) VALUES(?, ?)").bind(1, uid).bind(2, nowMs).run();
}

int AccountStore::failedSignInsSince(const QString& uid, qint64 sinceMs)
{
    auto statement = db_.prepare("SELECT COUNT(*) FROM failed_sign_ins WHERE uid = ? AND at_ms >= ?");
    statement.bind(1, uid).bind(2, sinceMs);
    statement.step();
    return static_cast<int>(statement.columnInt(0));
}

void AccountStore::clearFailedSignIns(const QString& uid)
{
    db_.prepare("DELETE FROM failed_sign_ins WHERE uid = ?").bind(1, uid).run();
}

QString AccountStore::issueOobCode(const QString& email, const QString& kind, qint64 nowMs)
{
    const QString code = randomToken(24);
    db_.prepare("INSERT INTO oob_codes(code_hash, email, kind, created_at) VALUES(?, ?, ?, ?)")
        .bind(1, sha256Hex(code))
        .bind(2, email.toLower())
        .bind(3, kind)
        .bind(4, nowMs)
        .run();
    return code;
}

std::optional<OobCodeRecord> AccountStore::takeOobCode(const QString& code)
{
    const QString hash = sha256Hex(code);
    auto statement = db_.prepare("SELECT email, kind, created_at FROM oob_codes WHERE code_hash = ?");
    statement.bind(1, hash);
    if (!statement.step()) {
        return std::nullopt;
    }
    OobCodeRecord record{text(statement, 0), text(statement, 1), statement.columnInt(2)};
    db_.prepare("DELETE FROM oob_codes WHERE code_hash = ?").bind(1, hash).run();
    return record;
}

void AccountStore::addToOutbox(const OutboxMessage& message)
{
    db_.prepare("INSERT INTO outbox(email, kind, oob_code, link, created_at) VALUES(?, ?, ?, ?, ?)")
        .bind(1, message.email.toLower())
        .bind(2, message.kind)
        .bind(3, message.oobCode)
        .bind(4, message.link)
        .bind(5, message.createdAtMs)
        .run();
}

std::vector<OutboxMessage> AccountStore::outbox(const QString& email)
{
    auto statement =
        db_.prepare("SELECT id, email, kind, oob_code, link, created_at FROM outbox WHERE email = ? ORDER BY id");
    statement.bind(1, email.toLower());
    std::vector<OutboxMessage> messages;
    while (statement.step()) {
        messages.push_back({statement.columnInt(0), text(statement, 1), text(statement, 2), text(statement, 3),
                            text(statement, 4), statement.columnInt(5)});
    }
    return messages;
}

} // namespace merovin::sandbox
