/*
 * Wraps libphonenumber in a table of function pointers and exports one C function that returns the
 * table, so a program loading this library has a single symbol to resolve.
 */
#include "platform/phone/phone_number_functions.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

namespace merovin {

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

bool readInternational(const std::string& text, PhoneNumberReading& reading)
{
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    // "ZZ": no region of its own, so only a number that names its country reads.
    if (util.Parse(text, "ZZ", &number) != PhoneNumberUtil::NO_PARSING_ERROR || !util.IsPossibleNumber(number)) {
        // Nothing has been written to `reading` yet, so a failure leaves it unchanged.
        return false;
    }
    // "+385910000012" gives country code 385 and national number "910000012".
    reading.countryCode = number.country_code();
    util.GetNationalSignificantNumber(number, &reading.national);
    util.Format(number, PhoneNumberUtil::INTERNATIONAL, &reading.international);
    return true;
}

const PhoneNumberFunctions kFunctions{readInternational};

} // namespace

} // namespace merovin

#ifdef _WIN32
#define MEROVIN_PHONE_NUMBER_EXPORT __declspec(dllexport)
#else
#define MEROVIN_PHONE_NUMBER_EXPORT __attribute__((visibility("default")))
#endif

// C linkage keeps the name unmangled; it must equal the text in kPhoneNumberFunctionsEntry. The
// table is static, so the caller must not free it.
extern "C" MEROVIN_PHONE_NUMBER_EXPORT const merovin::PhoneNumberFunctions* merovin_phone_number_functions()
{
    return &merovin::kFunctions;
}
