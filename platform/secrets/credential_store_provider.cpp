#include "platform/secrets/credential_store_provider.h"

#include "platform/files/app_folders.h"
#include "platform/secrets/file_credential_store.h"
#include "platform/secrets/keychain_credential_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QtDebug>

namespace merovin {

namespace {

std::shared_ptr<CredentialStore>& instance()
{
    static std::shared_ptr<CredentialStore> store;
    return store;
}

} // namespace

QCoro::Task<std::shared_ptr<CredentialStore>> CredentialStoreProvider::open()
{
    if (auto store = instance()) {
        co_return store;
    }
    const bool keychain = co_await KeychainCredentialStore::answers(serviceName(), kProbeTimeoutMs);
    // Another call may have chosen meanwhile.
    if (auto store = instance()) {
        co_return store;
    }
    if (keychain) {
        instance() = std::make_shared<KeychainCredentialStore>(serviceName());
    } else {
        qInfo() << "Credentials: no system keychain answered; using the owner-only file";
        instance() = std::make_shared<FileCredentialStore>(fallbackFilePath());
    }
    // A named copy: co_return would move the chosen store out of the process-wide slot.
    std::shared_ptr<CredentialStore> chosen = instance();
    co_return chosen;
}

void CredentialStoreProvider::setInstance(std::shared_ptr<CredentialStore> store)
{
    instance() = std::move(store);
}

QString CredentialStoreProvider::serviceName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Merovin") : name;
}

QString CredentialStoreProvider::fallbackFilePath()
{
    return QDir(appConfigFolder()).filePath(QStringLiteral("credentials.json"));
}

} // namespace merovin
