#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace merovin {

// Whether a plain card read came from a phone: the ATR 3B80800101, the payload 01020304, or an eight-digit
// payload starting with 08 (a random UID). Blanks, ':' and '-' are ignored, case too.
bool isPhoneLikeRead(const QString& payload, const std::optional<QString>& atr = std::nullopt);
// Whether the ATR's historical bytes carry the PC/SC storage-card provider id A0 00 00 03 06.
bool isStorageCardAtr(const QString& atr);
// The historical bytes of an ATR after ISO/IEC 7816-3, or none for a malformed one.
std::optional<QByteArray> historicalBytes(const QByteArray& atr);

} // namespace merovin
