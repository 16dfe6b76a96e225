/*
 * Chooses the wording, the check and the lookup decision for the tax id field from the country's
 * id kind, and clears a phone that is just a dial code. The functions keep no state; the two that
 * take typed ids normalise them first, so check and lookup judge the same text.
 */
#include "app/screens/onboarding/onboarding_rules.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/common_texts.h"
#include "app/l10n/texts/invalid_texts.h"
#include "app/l10n/texts/vat_texts.h"
#include "app/models/tax_id.h"

namespace merovin {

QString taxIdFieldLabel(const AppLocalizations& texts, const QString& country)
{
    switch (taxIdKindFor(country)) {
    case TaxIdKind::oib:
        return texts::oibOptional(texts);
    case TaxIdKind::vat:
        return texts::vatNumberOptional(texts);
    case TaxIdKind::other:
        return texts::taxNumberOptional(texts);
    }
    // Reached only for a value outside the three kinds; without a default case, compilers can warn
    // when a kind is added.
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
        return texts::invalidOib(texts);
    case TaxIdKind::vat:
        return texts::invalidVatNumber(texts);
    case TaxIdKind::other:
        return texts::invalidTaxNumber(texts);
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
    // With dial code "+385", " +385 " gives "" while "+385 91" comes back untrimmed.
    return dialCode && input.trimmed() == *dialCode ? QString() : input;
}

} // namespace merovin
