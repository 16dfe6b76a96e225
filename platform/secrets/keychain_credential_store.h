#pragma once

#include "platform/secrets/credential_store.h"

namespace merovin {

// Secrets in the system keychain (Secret Service on Linux, Credential Manager on Windows), each a
// password entry of `service` named by its key. A call that gets no answer within `timeoutMs` fails.
class KeychainCredentialStore final : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service, qint64 timeoutMs = 10'000);

    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<> write(const QString& key, const QString& secret) override;
    QCoro::Task<> remove(const QString& key) override;

    // Whether the keychain answers a read within `timeoutMs` (a missing entry counts as an answer).
    static QCoro::Task<bool> answers(const QString& service, qint64 timeoutMs);

private:
    QString service_;
    qint64 timeoutMs_;
};

} // namespace merovin
