#pragma once

#include <QString>
#include <optional>

namespace merovin {

// Whether `text` is a plain decimal amount: digits, optionally a point and more digits ("12.50", "0"); no sign,
// comma, exponent or words such as "NaN".
bool isPlainDecimal(const QString& text);

// The whole cents of a plain decimal text, halves of a cent rounded away from zero ("12.345" gives 1235);
// none for any other text or an amount beyond the 64-bit range.
std::optional<qint64> centsOfDecimalText(const QString& text);

// The cents of a stored price, read from its shortest decimal form (9.99 gives 999, 1.005 gives 101); a
// negative price counts its cents away from zero; not finite gives 0.
qint64 centsOfPrice(double price);

} // namespace merovin
