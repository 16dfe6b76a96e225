#pragma once

#include <QString>
#include <optional>

namespace merovin {

class AppLocalizations;

// The tax id field's label and error text for the country's kind.
QString taxIdFieldLabel(const AppLocalizations& texts, const QString& country);
// None for an empty or well-formed tax id (after normalising for the country), else the kind's error text.
std::optional<QString> taxIdError(const AppLocalizations& texts, const QString& text, const QString& country);
// The normalised id when it is worth a register lookup: a valid id of the oib or vat kind.
std::optional<QString> taxIdToLookUp(const QString& text, const QString& country);
// The phone to store: "" when the input holds only the country's dial code, else the input.
QString onboardingPhone(const QString& input, const std::optional<QString>& dialCode);

} // namespace merovin
