#pragma once

#include <string>

namespace merovin {

// A phone number as the phone library of the program (merovin_platform_phonenumber) reads it.
struct PhoneNumberReading {
    int countryCode = 0;
    std::string national;      // the national significant number, digits only
    std::string international; // the number as its country writes it abroad, e.g. "+385 91 000 0012"
};

// The functions that library hands out through its one entry, `kPhoneNumberFunctionsEntry`.
struct PhoneNumberFunctions {
    // Reads "+" and digits (country code first); false when they do not make a possible number of a country.
    bool (*readInternational)(const std::string& text, PhoneNumberReading& reading);
};

using PhoneNumberFunctionsEntry = const PhoneNumberFunctions* (*)();
inline constexpr char kPhoneNumberFunctionsEntry[] = "merovin_phone_number_functions";

} // namespace merovin
