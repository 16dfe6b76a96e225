#include "app/screens/onboarding/onboarding_rules.h"

#include "app/l10n/app_localizations.h"
#include "app/models/tax_id.h"

namespace merovin {

QString taxIdFieldLabel(const AppLocalizations& texts, const QString& country)
{
    switch (taxIdKindFor(country)) {
    case TaxIdKind::oib:
        return texts.oibOptional();
    case TaxIdKind::vat:
        return texts.vatNumberOptional();
    case TaxIdKind::other:
        return texts.taxNumberOptional();
    }
    return {};
}

std::optional<QString> taxIdError(const AppLocalizations& texts, const QString& text, const QString& country)
{
    const QString normalized = normalizeTaxId(text, country);
    if (normalized.isEmpty() || isValidTaxId(normalized, country)) {
        return std::nullopt;
    }
    switch (taxIdKindFor(country)) {
    case TaxIdKind::oib:
        return texts.invalidOib();
    case TaxIdKind::vat:
        return texts.invalidVatNumber();
    case TaxIdKind::other:
        return texts.invalidTaxNumber();
    }
    return std::nullopt;
}

std::optional<QString> taxIdToLookUp(const QString& text, const QString& country)
{
    const QString normalized = normalizeTaxId(text, country);
    if (taxIdKindFor(country) == TaxIdKind::other || !isValidTaxId(normalized, country)) {
        return std::nullopt;
    }
    return normalized;
}

QString onboardingPhone(const QString& input, const std::optional<QString>& dialCode)
{
    return dialCode && input.trimmed() == *dialCode ? QString() : input;
}

} // namespace merovin
