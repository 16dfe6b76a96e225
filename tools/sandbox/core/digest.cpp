/*
 * Hashes text and compares byte strings without shared state; the comparison gathers differences
 * instead of stopping at the first.
 */
#include "tools/sandbox/core/digest.h"

#include <QCryptographicHash>

namespace merovin::sandbox {

QString sha256Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool equalInConstantTime(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // A set bit stays set: 0x41 ^ 0x43 leaves 2, whatever follows.
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace merovin::sandbox
