/*
 * Swaps the dial code at the start of a phone input.
 */
#include "app/models/onboarding_prefill.h"

namespace merovin {

QString phoneAfterCountryChange(const QString& phone, const std::optional<QString>& oldDialCode,
                                const std::optional<QString>& newDialCode)
{
    const QString trimmed = phone.trimmed();
    if (!newDialCode) {
        return phone;
    }
    if (trimmed.isEmpty() || (oldDialCode && trimmed == *oldDialCode)) {
        return *newDialCode;
    }
    // With "+49" changed to "+43", " +4930123" becomes "+4330123"; inputs left alone are returned
    // untrimmed.
    if (oldDialCode && trimmed.startsWith(*oldDialCode)) {
        return *newDialCode + trimmed.mid(oldDialCode->size());
    }
    return phone;
}

} // namespace merovin
