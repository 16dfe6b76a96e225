#pragma once

#include <QString>
#include <optional>

namespace merovin {

// A country of the country list: its two-letter code, English name and E.164 calling code (digits).
struct CountryRecord {
    QString code;
    QString name;
    QString callingCode;
};

// The country given by its two-letter code or by its name (letter case and surrounding spaces ignored).
std::optional<CountryRecord> countryOf(const QString& country);

// "+" and the calling code of a country given by code or name; none for an unknown country.
std::optional<QString> dialCodeFor(const QString& country);

// True when the trimmed text is "+" followed by one to three digits and nothing else.
bool isBareDialCode(const QString& text);

// The trimmed text, or the empty text when it holds only a dial code.
QString phoneOrEmpty(const std::optional<QString>& text);

// The phone input's plausibility rule: optional leading "+", then digits and separators, 6 to 15 digits.
bool looksLikePhoneNumber(const QString& text);

} // namespace merovin
