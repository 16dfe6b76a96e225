#pragma once

#include <QString>

namespace merovin {

// The kind of tax id a country uses: the Croatian OIB, an EU VAT number with its prefix, or any other number.
enum class TaxIdKind { oib, vat, other };

// oib for HR, vat for the other EU member states, other for anything else (letter case ignored).
TaxIdKind taxIdKindFor(const QString& country);
// The country's VAT prefix: its code upper-cased, "EL" for Greece.
QString vatPrefixFor(const QString& country);
// Drops white space, "." and "-", upper-cases; a VAT number gets the prefix unless it starts with two
// letters, an OIB loses a leading "HR". Empty stays empty.
QString normalizeTaxId(const QString& value, const QString& country);
// The already normalised id is well formed for the country's kind (no upper-casing here).
bool isValidTaxId(const QString& value, const QString& country);
// Eleven ASCII digits whose last is the ISO 7064 MOD 11,10 check digit of the first ten.
bool isValidOib(const QString& value);

} // namespace merovin
