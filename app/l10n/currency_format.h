#pragma once

#include <QString>

namespace merovin {

// `amount` as a currency amount in the number format of a locale name (as intlLocaleName gives it), with
// `symbol` in the locale's place for it and exactly `decimals` fraction digits.
QString formatCurrency(double amount, const QString& symbol, int decimals, const QString& intlName);

} // namespace merovin
