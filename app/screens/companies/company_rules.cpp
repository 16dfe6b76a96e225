/*
 * Derives two display details from a company: the subtitle of its row and the kind of tax id label
 * for a stored country. Both results depend on the argument alone.
 */
#include "app/screens/companies/company_rules.h"

#include <QStringList>

namespace merovin {

std::optional<QString> companySubtitle(const Company& company)
{
    const QString legal = company.legalBusinessName();
    QStringList parts;
    // Only the comparison is trimmed and lowercased; the legal name is shown as stored. With the
    // name "Acme", a legal name " ACME " adds nothing.
    if (!legal.isEmpty() && legal.trimmed().toLower() != company.name.trimmed().toLower()) {
        parts.append(legal);
    }
    if (const std::optional<QString> taxId = company.taxId(); taxId && !taxId->isEmpty()) {
        parts.append(*taxId);
    }
    if (!parts.isEmpty()) {
        return parts.join(QStringLiteral(" · "));
    }
    for (const std::optional<QString>& place : {company.city(), company.country()}) {
        if (place && !place->trimmed().isEmpty()) {
            parts.append(place->trimmed());
        }
    }
    if (!parts.isEmpty()) {
        return parts.join(QStringLiteral(", "));
    }
    return std::nullopt;
}

TaxIdLabel taxIdLabelFor(const QString& country)
{
    // Uppercasing makes the match ignore case, but blanks count: "de" and "Germany" give
    // steuernummer, " de" gives generic.
    const QString upper = country.toUpper();
    if (upper == QLatin1String("CROATIA")) {
        return TaxIdLabel::oib;
    }
    if (upper == QLatin1String("UNITED STATES")) {
        return TaxIdLabel::ein;
    }
    if (upper == QLatin1String("GB") || upper == QLatin1String("UK") || upper == QLatin1String("UNITED KINGDOM")) {
        return TaxIdLabel::companyNumber;
    }
    if (upper == QLatin1String("DE") || upper == QLatin1String("GERMANY")) {
        return TaxIdLabel::steuernummer;
    }
    return TaxIdLabel::generic;
}

} // namespace merovin
