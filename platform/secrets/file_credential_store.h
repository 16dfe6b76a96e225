#pragma once

#include "platform/secrets/credential_store.h"

#include <QMap>
#include <memory>

class QThreadPool;

namespace merovin {

// Secrets in one JSON file readable by the owner only (mode 0600), replaced atomically on every change.
// The fallback where no system keychain answers. The awaited calls read and write the file on a worker of the
// store's own, one at a time in the order asked, so the window never waits for the disk.
class FileCredentialStore final : public CredentialStore {
public:
    explicit FileCredentialStore(QString filePath);
    // Waits for the changes already asked for.
    ~FileCredentialStore() override;

    const QString& filePath() const { return filePath_; }

    QCoro::Task<std::optional<QString>> read(const QString& key) override;
    QCoro::Task<> write(const QString& key, const QString& secret) override;
    QCoro::Task<> remove(const QString& key) override;

    // The same without waiting; failures throw CredentialError.
    std::optional<QString> readNow(const QString& key) const;
    void writeNow(const QString& key, const QString& secret);
    void removeNow(const QString& key);

private:
    static std::optional<QString> readAt(const QString& path, const QString& key);
    static void writeAt(const QString& path, const QString& key, const QString& secret);
    static void removeAt(const QString& path, const QString& key);
    static QMap<QString, QString> load(const QString& path);
    static void save(const QString& path, const QMap<QString, QString>& secrets);

    QString filePath_;
    std::unique_ptr<QThreadPool> queue_;
};

} // namespace merovin
