/*
 * Classifies card reads by their payload text and ATR. Both classifiers strip separators and
 * upper-case the text first; isStorageCardAtr then decodes the hex and searches the part that
 * historicalBytes cuts out.
 */
#include "app/models/phone_read.h"

#include <bitset>

namespace merovin {

namespace {

QString cleaned(QString text)
{
    text.remove(QLatin1Char(' ')).remove(QLatin1Char(':')).remove(QLatin1Char('-'));
    return text.toUpper();
}

} // namespace

bool isPhoneLikeRead(const QString& payload, const std::optional<QString>& atr)
{
    const QString uid = cleaned(payload);
    if (atr && cleaned(*atr) == QStringLiteral("3B80800101")) {
        return true;
    }
    if (uid == QStringLiteral("01020304")) {
        return true;
    }
    return uid.size() == 8 && uid.startsWith(QStringLiteral("08"));
}

std::optional<QByteArray> historicalBytes(const QByteArray& atr)
{
    if (atr.size() < 2) {
        return std::nullopt;
    }
    const auto ts = static_cast<unsigned char>(atr[0]);
    if (ts != 0x3B && ts != 0x3F) {
        return std::nullopt;
    }
    // The low half of T0 is the number of historical bytes; the high half flags which interface
    // bytes follow.
    const auto t0 = static_cast<unsigned char>(atr[1]);
    const int k = t0 & 0x0F;
    unsigned y = t0 >> 4;
    qsizetype i = 2;
    while (true) {
        // Skips the flagged TA, TB and TC. Flag 0x08 announces a TD, whose high half holds the
        // next flags: 3B 8F 80 01 reads two TDs, and the 15 historical bytes start at index 4.
        i += static_cast<qsizetype>(std::bitset<3>(y & 0x07).count());
        if ((y & 0x08) == 0) {
            // Bytes after the historical ones, such as a check byte, are allowed.
            if (i + k <= atr.size()) {
                return atr.mid(i, k);
            }
            return std::nullopt;
        }
        if (i >= atr.size()) {
            return std::nullopt;
        }
        y = static_cast<unsigned char>(atr[i]) >> 4;
        ++i;
    }
}

bool isStorageCardAtr(const QString& atr)
{
    const QString hex = cleaned(atr);
    if (hex.isEmpty() || hex.size() % 2 != 0) {
        return false;
    }
    for (const QChar c : hex) {
        if (!c.isDigit() && (c < QLatin1Char('A') || c > QLatin1Char('F'))) {
            return false;
        }
    }
    const auto historical = historicalBytes(QByteArray::fromHex(hex.toLatin1()));
    return historical && historical->contains(QByteArray::fromHex("A000000306"));
}

} // namespace merovin
