/*
 * Draws random bytes from the system generator and turns them into tokens, ids or a stored secret.
 * The secret is kept as hex in a file, so later starts get the same bytes.
 */
#include "tools/sandbox/core/secret_file.h"

#include "platform/files/atomic_file_write.h"
#include "platform/files/owner_only.h"

#include <QFile>
#include <QRandomGenerator>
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
    // 32 bytes give 43 characters.
    return QString::fromLatin1(
        randomBytes(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString randomAlphanumeric(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    text.reserve(length);
    for (char byte : randomBytes(length)) {
        // The cast keeps bytes above 127 from becoming a negative index: 200 % 62 is 14, the
        // letter O.
        text.append(QLatin1Char(alphabet[static_cast<unsigned char>(byte) % 62]));
    }
    return text;
}

QByteArray loadOrCreateSecret(const QString& filePath, int size)
{
    QFile existing(filePath);
    if (existing.exists()) {
        // Access is tightened before the content is read.
        if (!restrictToOwner(filePath)) {
            throw std::runtime_error("cannot restrict " + filePath.toStdString() + " to its owner");
        }
        if (!existing.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot read " + filePath.toStdString());
        }
        const QByteArray stored = QByteArray::fromHex(existing.readAll().trimmed());
        // fromHex skips characters that are not hex, so a damaged file comes out short. It is
        // refused rather than replaced, since a new secret would not match anything made with the
        // old one.
        if (stored.size() >= 16) {
            return stored;
        }
        throw std::runtime_error("malformed secret in " + filePath.toStdString());
    }
    // A size below 16 would be refused at the next start.
    const QByteArray secret = randomBytes(size);
    if (const auto failure = writeFileAtomically(filePath, secret.toHex(), {.ownerOnly = true})) {
        throw std::runtime_error("cannot write " + filePath.toStdString() + ": " + failure->problem.toStdString());
    }
    return secret;
}

} // namespace merovin::sandbox
