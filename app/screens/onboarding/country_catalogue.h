#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace merovin {

// A country of the picker: ISO alpha-2 code, English name, flag and dialling code digits.
struct CountryEntry {
    QString code;
    QString name;
    QString flag;
    QString dialDigits;
    bool operator==(const CountryEntry&) const = default;
};

// Every country with a calling code, by name.
const QList<CountryEntry>& countryCatalogue();
// The entry of an upper-case two-letter code; none when unknown.
std::optional<CountryEntry> countryByCode(const QString& code);
// "+" and the dialling digits; none without a country or digits.
std::optional<QString> dialCodeOf(const std::optional<CountryEntry>& country);

} // namespace merovin
