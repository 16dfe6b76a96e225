#pragma once

#include "platform/secrets/credential_store.h"

#include <QMap>

namespace merovin {

// Secrets in memory, for tests; a test can make every call fail.
class MemoryCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(const QString& key) override
    {
        failIfAsked();
        const auto found = secrets.constFind(key);
        co_return found == secrets.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    QCoro::Task<> write(const QString& key, const QString& secret) override
    {
        failIfAsked();
        secrets.insert(key, secret);
        co_return;
    }
    QCoro::Task<> remove(const QString& key) override
    {
        failIfAsked();
        secrets.remove(key);
        co_return;
    }

    QMap<QString, QString> secrets;
    bool fail = false;

private:
    void failIfAsked() const
    {
        if (fail) {
            throw CredentialError("credential store unavailable");
        }
    }
};

} // namespace merovin
