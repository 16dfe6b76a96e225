/*
 * Takes a collector's private key from PEM text to the reader. The PEM is reduced to hex,
 * ACSVasService supplies the encrypted form, recorded or new, and configureGoogleVas stores it.
 * Standard exceptions on the way are traced and end as false.
 */
#include "app/services/reader/google_smart_tap_config.h"

#include "app/log/log_categories.h"
#include "app/services/reader/acsvas_service.h"
#include "app/utils/exception_text.h"
#include "platform/async/scope_link.h"
#include "platform/errors/error.h"

#include <QDebug>
#include <QRegularExpression>
#include <stdexcept>

namespace merovin {

namespace {

void trace(const QString& line)
{
    qCDebug(lcConfig).noquote() << line;
}

} // namespace

QString GoogleSmartTapConfig::bytesToHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QString GoogleSmartTapConfig::privateKeyPemToHex(const QString& pem)
{
    // Whitespace goes along with the marker lines, which leaves only the Base64 body.
    static const QRegularExpression markers(QStringLiteral("-----(BEGIN|END) (EC )?PRIVATE KEY-----|\\s"));
    QString body = pem;
    body.remove(markers);
    const QByteArray der = QByteArray::fromBase64(body.toLatin1());
    if (der.size() < 32) {
        throw Error({"reader", "bad-private-key"}, "Invalid private key format - could not extract 32-byte key");
    }
    // 0x04 0x20 is the DER header of an octet string of 32 bytes, and the first one found is
    // taken. The bound keeps the whole key inside the data: in 34 bytes only i = 0 is tried, and
    // the key is bytes 2 to 33.
    for (qsizetype i = 0; i + 2 + 32 <= der.size(); ++i) {
        if (static_cast<quint8>(der.at(i)) == 0x04 && static_cast<quint8>(der.at(i + 1)) == 0x20) {
            return bytesToHex(der.mid(i + 2, 32));
        }
    }
    return bytesToHex(der.right(32));
}

// The text parameter is taken by value because the coroutine frame must own it across each
// co_await.
QCoro::Task<bool> GoogleSmartTapConfig::configureSmartTapWithHex(qint64 collectorId, qint64 keyVersion, QString hex)
{
    try {
        trace(QStringLiteral("provisioning collectorId=%1, version=%2").arg(collectorId).arg(keyVersion));
        // When a recorded key is found, hex is not used at all.
        std::optional<QString> encrypted = ACSVasService::getCachedEncryptedLtpk(collectorId, keyVersion);
        if (encrypted) {
            trace(QStringLiteral("reusing the recorded encrypted LTPK"));
        } else {
            encrypted = co_await ACSVasService::genEncryptedLtpk(collectorId, hex, keyVersion);
        }
        if (!encrypted || encrypted->isEmpty()) {
            trace(QStringLiteral("Failed to generate encrypted LTPK"));
            co_return false;
        }
        const bool stored = co_await ACSVasService::configureGoogleVas(collectorId, *encrypted, keyVersion);
        if (!stored) {
            trace(QStringLiteral("Failed to store encrypted LTPK"));
        }
        co_return stored;
    } catch (const std::exception&) {
        trace(QStringLiteral("failed: ") + exceptionText(std::current_exception()));
        co_return false;
    }
}

QCoro::Task<bool> GoogleSmartTapConfig::configureSmartTap(qint64 collectorId, qint64 keyVersion, QString pem)
{
    QString hex;
    // The conversion needs its own try, since the one in configureSmartTapWithHex starts only
    // after it.
    try {
        hex = privateKeyPemToHex(pem);
    } catch (const std::exception&) {
        trace(QStringLiteral("failed: ") + exceptionText(std::current_exception()));
        co_return false;
    }
    co_return co_await configureSmartTapWithHex(collectorId, keyVersion, hex);
}

} // namespace merovin
