#pragma once

#include <QString>
#include <optional>

namespace merovin {

// A number read by its own country's rules.
struct PhoneNumberParts {
    int countryCode = 0;
    QString national;      // the national significant number, digits only
    QString international; // as its country writes it abroad, e.g. "+385 91 000 0012"
};

// Reads a number written with "+" and its country code; none when it is no possible number of any country or the
// phone library cannot be loaded (loaded from the program's folder by the first call).
std::optional<PhoneNumberParts> readInternationalPhoneNumber(const QString& text);

} // namespace merovin
