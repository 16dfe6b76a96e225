#pragma once

#include <QString>

namespace merovin {

// The locale's number patterns over ICU, for a locale name as intlLocaleName gives it.

// `amount` as a currency amount with `symbol` in the locale's place for it and exactly `decimals` fraction
// digits.
QString formatCurrency(double amount, const QString& symbol, int decimals, const QString& intlName);

// The decimal pattern with grouping (en: 9999 gives "9,999", 2.5 gives "2.5").
QString formatDecimalNumber(double value, const QString& intlName);

// The percent pattern of a fraction (en: 0.42 gives "42%").
QString formatPercentNumber(double fraction, const QString& intlName);

// The short compact form (en: 10000 gives "10K", 1500000 gives "1.5M").
QString formatCompactNumber(double value, const QString& intlName);

} // namespace merovin
