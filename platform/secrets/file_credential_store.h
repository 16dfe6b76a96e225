#pragma once

#include "platform/secrets/credential_store.h"

#include <QMap>

namespace merovin {

// Secrets in one JSON file readable by the owner only (mode 0600), replaced atomically on every change.
// The fallback where no system keychain answers.
class FileCredentialStore final : public CredentialStore {
public:
    explicit FileCredentialStore(QString filePath);

    const QString& filePath() const { return filePath_; }

    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<> write(const QString& key, const QString& secret) override;
    QCoro::Task<> remove(const QString& key) override;

    // The same without waiting; failures throw CredentialError.
    std::optional<QString> readNow(const QString& key) const;
    void writeNow(const QString& key, const QString& secret);
    void removeNow(const QString& key);

private:
    QMap<QString, QString> load() const;
    void save(const QMap<QString, QString>& secrets) const;

    QString filePath_;
};

} // namespace merovin
