#include "platform/secrets/file_credential_store.h"

#include "platform/async/worker_call.h"
#include "platform/files/atomic_file_write.h"
#include "platform/json/json.h"

#include <QFile>
#include <QThreadPool>

namespace merovin {

namespace {

std::string describe(const QString& path, const QString& problem)
{
    return (path + ": " + problem).toStdString();
}

} // namespace

FileCredentialStore::FileCredentialStore(QString filePath)
    : filePath_(std::move(filePath)), queue_(std::make_unique<QThreadPool>())
{
    queue_->setMaxThreadCount(1);
}

FileCredentialStore::~FileCredentialStore()
{
    queue_->waitForDone();
}

QCoro::Task<std::optional<QString>> FileCredentialStore::read(const QString& key)
{
    QCoro::Task<std::optional<QString>> reading =
        onWorker<std::optional<QString>>([path = filePath_, key] { return readAt(path, key); }, queue_.get());
    std::optional<QString> secret = co_await std::move(reading);
    co_return secret;
}

QCoro::Task<> FileCredentialStore::write(const QString& key, const QString& secret)
{
    QCoro::Task<> writing =
        onWorker<void>([path = filePath_, key, secret] { writeAt(path, key, secret); }, queue_.get());
    co_await std::move(writing);
}

QCoro::Task<> FileCredentialStore::remove(const QString& key)
{
    QCoro::Task<> removing = onWorker<void>([path = filePath_, key] { removeAt(path, key); }, queue_.get());
    co_await std::move(removing);
}

std::optional<QString> FileCredentialStore::readNow(const QString& key) const
{
    queue_->waitForDone();
    return readAt(filePath_, key);
}

void FileCredentialStore::writeNow(const QString& key, const QString& secret)
{
    queue_->waitForDone();
    writeAt(filePath_, key, secret);
}

void FileCredentialStore::removeNow(const QString& key)
{
    queue_->waitForDone();
    removeAt(filePath_, key);
}

std::optional<QString> FileCredentialStore::readAt(const QString& path, const QString& key)
{
    const auto secrets = load(path);
    const auto found = secrets.constFind(key);
    if (found == secrets.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void FileCredentialStore::writeAt(const QString& path, const QString& key, const QString& secret)
{
    auto secrets = load(path);
    secrets.insert(key, secret);
    save(path, secrets);
}

void FileCredentialStore::removeAt(const QString& path, const QString& key)
{
    auto secrets = load(path);
    if (secrets.remove(key) > 0) {
        save(path, secrets);
    }
}

QMap<QString, QString> FileCredentialStore::load(const QString& path)
{
    QFile file(path);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw CredentialError(describe(path, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    QMap<QString, QString> secrets;
    if (bytes.trimmed().isEmpty()) {
        return secrets;
    }
    // Parse errors are reported without the text: it may hold secrets.
    const std::optional<Json> document = parseJson(bytes);
    if (!document || !document->is_object()) {
        throw CredentialError(describe(path, "not a credential file"));
    }
    for (const auto& [key, value] : document->items()) {
        if (value.is_string()) {
            secrets.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
        }
    }
    return secrets;
}

void FileCredentialStore::save(const QString& path, const QMap<QString, QString>& secrets)
{
    auto document = Json::object();
    for (auto it = secrets.constBegin(); it != secrets.constEnd(); ++it) {
        document[it.key().toStdString()] = it.value().toStdString();
    }

    // Owner-only from the first byte: no other user can read the secrets, not even mid-write.
    const auto failure = writeFileAtomically(path, toBytes(document), FileWriteOptions{.ownerOnly = true});
    if (failure) {
        throw CredentialError(describe(failure->path, failure->problem));
    }
}

} // namespace merovin
