#include "platform/phone/phone_numbers.h"

#include "platform/host/program_library.h"
#include "platform/phone/phone_number_functions.h"

namespace merovin {

namespace {

// libphonenumber and what it pulls in (protobuf, absl) load with the first number read, not with the program.
const PhoneNumberFunctions* phoneNumbers()
{
    static ProgramLibrary library(QStringLiteral(MEROVIN_PHONE_NUMBER_LIBRARY));
    const auto entry = reinterpret_cast<PhoneNumberFunctionsEntry>(library.resolve(kPhoneNumberFunctionsEntry));
    return entry ? entry() : nullptr;
}

} // namespace

std::optional<PhoneNumberParts> readInternationalPhoneNumber(const QString& text)
{
    const PhoneNumberFunctions* functions = phoneNumbers();
    PhoneNumberReading reading;
    if (functions == nullptr || !functions->readInternational(text.toStdString(), reading)) {
        return std::nullopt;
    }
    return PhoneNumberParts{reading.countryCode, QString::fromStdString(reading.national),
                            QString::fromStdString(reading.international)};
}

} // namespace merovin
