#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace merovin {

// Provisions the reader with the account's Smart Tap collector and long-term key: the recorded encrypted
// key when one exists for the collector and version, else one the tool makes. Answers false on any
// failure; traces never carry key digits.
class GoogleSmartTapConfig {
public:
    static QCoro::Task<bool> configureSmartTap(qint64 collectorId, qint64 keyVersion, QString pem);
    static QCoro::Task<bool> configureSmartTapWithHex(qint64 collectorId, qint64 keyVersion, QString hex);
    // The 32-byte EC private key of a PKCS #8 or SEC 1 PEM as 64 lower-case hex digits; throws
    // Error ("reader", "bad-private-key") when the content holds fewer than 32 bytes.
    static QString privateKeyPemToHex(const QString& pem);
    static QString bytesToHex(const QByteArray& bytes);
};

} // namespace merovin
