/*
 * Builds the country list once from the calling-code table, adds names and flags, sorts it by name
 * and answers lookups from it. countryByCode() searches that same list, and dialCodeOf() forms the
 * prefix from an entry.
 */
#include "app/screens/onboarding/country_catalogue.h"

#include "app/utils/country_calling_codes.h"
#include "app/utils/dial_code.h"

#include <algorithm>

namespace merovin {

namespace {

// The regional-indicator pair of a two-letter code.
QString flagOf(const QString& code)
{
    QString flag;
    for (QChar letter : code) {
        // Takes A as offset 0, so DE becomes U+1F1E9 and U+1F1EA; the sum holds only for
        // upper-case A to Z.
        const char32_t point = 0x1F1E6 + (letter.unicode() - u'A');
        flag += QString::fromUcs4(&point, 1);
    }
    return flag;
}

} // namespace

const QList<CountryEntry>& countryCatalogue()
{
    static const QList<CountryEntry> entries = [] {
        QList<CountryEntry> list;
        for (const CountryCallingCode& country : countryCallingCodes()) {
            const QString code = QString::fromLatin1(country.code);
            const auto record = countryOf(code);
            // A code without a record uses itself as its name, and so sorts under it.
            list.append({code, record ? record->name : code, flagOf(code), QString::fromLatin1(country.callingCode)});
        }
        std::sort(list.begin(), list.end(), [](const CountryEntry& a, const CountryEntry& b) {
            return QString::localeAwareCompare(a.name, b.name) < 0;
        });
        return list;
    }();
    return entries;
}

std::optional<CountryEntry> countryByCode(const QString& code)
{
    for (const CountryEntry& entry : countryCatalogue()) {
        if (entry.code == code) {
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<QString> dialCodeOf(const std::optional<CountryEntry>& country)
{
    if (!country || country->dialDigits.isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("+") + country->dialDigits;
}

} // namespace merovin
