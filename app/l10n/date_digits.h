#pragma once

#include <QString>

#include <unicode/locid.h>

namespace merovin {

// Makes dates of every application locale (and plain Serbian) use the digits 0 to 9. Called once at start-up.
void useWesternDigitsInDates();

// The ICU locale to format dates with for a formatting locale name (intlLocaleName): ASCII digits once
// useWesternDigitsInDates has run for that name.
icu::Locale dateFormattingLocale(const QString& intlName);

} // namespace merovin
