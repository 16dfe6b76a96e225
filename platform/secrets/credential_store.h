#pragma once

#include "platform/errors/error.h"

#include <QCoroTask>
#include <QString>
#include <optional>
#include <string>

namespace merovin {

// A secret could not be read, stored or removed. The message never carries the secret.
class CredentialError : public Error {
public:
    explicit CredentialError(const std::string& message) : Error({"credentials", "storage-failed"}, message) {}
};

// Small secrets at rest (tokens, keys), by name. Implementations never log a secret.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The secret stored under `key`, none when there is none.
    virtual QCoro::Task<std::optional<QString>> read(const QString& key) = 0;
    virtual QCoro::Task<> write(const QString& key, const QString& secret) = 0;
    // Removing a key that holds nothing succeeds.
    virtual QCoro::Task<> remove(const QString& key) = 0;
};

} // namespace merovin
