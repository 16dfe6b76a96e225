#pragma once

#include <QByteArrayView>
#include <QString>

namespace merovin::sandbox {

// Lower-case hex SHA-256 of the text's UTF-8 bytes: how tokens, codes and nonces are kept and compared.
QString sha256Hex(const QString& text);

// Whether a and b hold the same bytes, taking the same time wherever they differ (for MACs and hashes).
// Different sizes compare unequal at once.
bool equalInConstantTime(QByteArrayView a, QByteArrayView b);

} // namespace merovin::sandbox
