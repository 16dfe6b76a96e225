#pragma once

#include <QString>
#include <optional>

namespace merovin {

// The trimmed companyName, phone and country of a users document (none when missing, not a text or blank).
struct OnboardingPrefill {
    std::optional<QString> companyName;
    std::optional<QString> phone;
    std::optional<QString> country;
    bool isEmpty() const { return !companyName && !phone && !country; }
};

// The phone input after the country changes: a blank input or one holding only the old dial code takes the
// new code; an input that starts with the old code has it replaced; anything else stays.
QString phoneAfterCountryChange(const QString& phone, const std::optional<QString>& oldDialCode,
                                const std::optional<QString>& newDialCode);

} // namespace merovin
