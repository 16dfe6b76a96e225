#pragma once

#include <span>

namespace merovin {

struct CountryCallingCode {
    const char* code;        // ISO 3166-1 alpha-2
    const char* callingCode; // E.164 country calling code, digits only
};

// Every country of the list with its calling code, ordered by two-letter code.
std::span<const CountryCallingCode> countryCallingCodes();

} // namespace merovin
