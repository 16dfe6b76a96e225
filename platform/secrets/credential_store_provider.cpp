#include "platform/secrets/credential_store_provider.h"

#include "platform/async/completion.h"
#include "platform/async/task_scope.h"
#include "platform/files/app_folders.h"
#include "platform/secrets/file_credential_store.h"
#include "platform/secrets/keychain_credential_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QtDebug>
#include <optional>

namespace merovin {

namespace {

std::shared_ptr<CredentialStore>& instance()
{
    static std::shared_ptr<CredentialStore> store;
    return store;
}

// Whether the keychain answered the probe, once asked.
std::optional<Completion<bool>>& keychainAnswer()
{
    static std::optional<Completion<bool>> answer;
    return answer;
}

QCoro::Task<> askKeychain(Completion<bool> answer, QString service, qint64 timeoutMs)
{
    std::exception_ptr failure;
    try {
        const bool answered = co_await KeychainCredentialStore::answers(service, timeoutMs);
        answer.complete(answered);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        answer.fail(failure); // the waiting open() ends with it
    }
}

} // namespace

void CredentialStoreProvider::prepare()
{
    if (instance() || keychainAnswer()) {
        return;
    }
    const Completion<bool> answer = keychainAnswer().emplace();
    TaskScope::application().start([answer] { return askKeychain(answer, serviceName(), kProbeTimeoutMs); });
}

QCoro::Task<std::shared_ptr<CredentialStore>> CredentialStoreProvider::open()
{
    if (auto store = instance()) {
        co_return store;
    }
    prepare();
    const Completion<bool> answer = *keychainAnswer();
    const bool keychain = co_await answer.wait();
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
    keychainAnswer().reset();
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
