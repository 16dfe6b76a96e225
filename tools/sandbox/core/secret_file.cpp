#include "tools/sandbox/core/secret_file.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <stdexcept>

namespace merovin::sandbox {

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    auto* generator = QRandomGenerator::system();
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(generator->bounded(256));
    }
    return bytes;
}

QString randomToken(int bytes)
{
    return QString::fromLatin1(
        randomBytes(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray loadOrCreateSecret(const QString& filePath, int size)
{
    QFile existing(filePath);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot read " + filePath.toStdString());
        }
        const QByteArray stored = QByteArray::fromHex(existing.readAll().trimmed());
        if (stored.size() >= 16) {
            return stored;
        }
        throw std::runtime_error("malformed secret in " + filePath.toStdString());
    }
    const QByteArray secret = randomBytes(size);
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("cannot write " + filePath.toStdString());
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(secret.toHex());
    if (!file.commit()) {
        throw std::runtime_error("cannot write " + filePath.toStdString());
    }
    QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return secret;
}

} // namespace merovin::sandbox
