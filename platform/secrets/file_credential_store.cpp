#include "platform/secrets/file_credential_store.h"

#include "platform/files/atomic_file_write.h"
#include "platform/json/json.h"

#include <QFile>

namespace merovin {

namespace {

std::string describe(const QString& path, const QString& problem)
{
    return (path + ": " + problem).toStdString();
}

} // namespace

FileCredentialStore::FileCredentialStore(QString filePath) : filePath_(std::move(filePath))
{
}

QCoro::Task<std::optional<QString>> FileCredentialStore::read(const QString& key)
{
    co_return readNow(key);
}

QCoro::Task<> FileCredentialStore::write(const QString& key, const QString& secret)
{
    writeNow(key, secret);
    co_return;
}

QCoro::Task<> FileCredentialStore::remove(const QString& key)
{
    removeNow(key);
    co_return;
}

std::optional<QString> FileCredentialStore::readNow(const QString& key) const
{
    const auto secrets = load();
    const auto found = secrets.constFind(key);
    if (found == secrets.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

void FileCredentialStore::writeNow(const QString& key, const QString& secret)
{
    auto secrets = load();
    secrets.insert(key, secret);
    save(secrets);
}

void FileCredentialStore::removeNow(const QString& key)
{
    auto secrets = load();
    if (secrets.remove(key) > 0) {
        save(secrets);
    }
}

QMap<QString, QString> FileCredentialStore::load() const
{
    QFile file(filePath_);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw CredentialError(describe(filePath_, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    QMap<QString, QString> secrets;
    if (bytes.trimmed().isEmpty()) {
        return secrets;
    }
    // Parse errors are reported without the text: it may hold secrets.
    const std::optional<Json> document = parseJson(bytes);
    if (!document || !document->is_object()) {
        throw CredentialError(describe(filePath_, "not a credential file"));
    }
    for (const auto& [key, value] : document->items()) {
        if (value.is_string()) {
            secrets.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
        }
    }
    return secrets;
}

void FileCredentialStore::save(const QMap<QString, QString>& secrets) const
{
    auto document = Json::object();
    for (auto it = secrets.constBegin(); it != secrets.constEnd(); ++it) {
        document[it.key().toStdString()] = it.value().toStdString();
    }

    // Owner-only from the first byte: no other user can read the secrets, not even mid-write.
    const auto failure = writeFileAtomically(filePath_, toBytes(document), FileWriteOptions{.ownerOnly = true});
    if (failure) {
        throw CredentialError(describe(failure->path, failure->problem));
    }
}

} // namespace merovin
