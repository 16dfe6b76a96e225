/*
 * Lists the pass fields an audience rule can filter on and turns field names and operator codes
 * into display texts. The catalogue is the shared table: the lookups search it and hand out
 * pointers or references into it. The label functions do not read the table but compare names and
 * codes themselves, so a new field or operator needs a change in both places.
 */
#include "app/models/audience_field_catalog.h"

#include "app/l10n/app_localizations_fwd.h"
#include "app/l10n/texts/audience_texts.h"

namespace merovin {

const std::vector<AudienceField>& audienceFieldCatalog()
{
    // Declared before the catalogue, which copies it into its number fields. Both are built once,
    // on the first call, and live until the program ends, so entries handed out by the lookups
    // stay valid.
    static const QStringList numbers{"eq", "neq", "lt", "gt", "lte", "gte"};
    // The order matters beyond display: the first entry, pointsBalance, is the fallback of
    // audienceFieldOf. Only walletType, the one enumField, fills the options.
    static const std::vector<AudienceField> catalog{
        {QStringLiteral("pointsBalance"), AudienceFieldType::number, numbers, {}},
        {QStringLiteral("stampCount"), AudienceFieldType::number, numbers, {}},
        {QStringLiteral("deviceCount"), AudienceFieldType::number, {"eq", "gt"}, {}},
        {QStringLiteral("validUntilTimestamp"), AudienceFieldType::date, {"lt", "gt", "lte", "gte"}, {}},
        {QStringLiteral("lastScanAt"), AudienceFieldType::date, {"lt", "gt"}, {}},
        {QStringLiteral("created"), AudienceFieldType::date, {"lt", "gt"}, {}},
        {QStringLiteral("membershipPlanId"), AudienceFieldType::string, {"eq", "neq"}, {}},
        {QStringLiteral("walletType"), AudienceFieldType::enumField, {"eq", "neq"}, {"apple", "google"}},
    };
    return catalog;
}

const AudienceField* audienceFieldNamed(const QString& field)
{
    for (const AudienceField& entry : audienceFieldCatalog()) {
        if (entry.field == field) {
            return &entry;
        }
    }
    return nullptr;
}

const AudienceField& audienceFieldOf(const AudienceClause& clause)
{
    const std::optional<std::string> field = jsonString(clause, "field");
    const AudienceField* entry = field ? audienceFieldNamed(QString::fromStdString(*field)) : nullptr;
    // The clause itself is left alone: for an unknown field the caller gets the type and operators
    // of the fallback entry, not an error.
    return entry ? *entry : audienceFieldCatalog().front();
}

QString audienceFieldLabel(const std::optional<QString>& field, const AppLocalizations& texts)
{
    // Only an absent name ends here; an empty text matches nothing below and comes back unchanged.
    if (!field) {
        return texts::audienceUnknownField(texts);
    }
    if (*field == QLatin1String("pointsBalance")) {
        return texts::audienceFieldPoints(texts);
    }
    if (*field == QLatin1String("stampCount")) {
        return texts::audienceFieldStamps(texts);
    }
    if (*field == QLatin1String("deviceCount")) {
        return texts::audienceFieldInstalledDevices(texts);
    }
    if (*field == QLatin1String("validUntilTimestamp")) {
        return texts::audienceFieldExpiryDate(texts);
    }
    if (*field == QLatin1String("lastScanAt")) {
        return texts::audienceFieldLastScan(texts);
    }
    if (*field == QLatin1String("created")) {
        return texts::audienceFieldSignupDate(texts);
    }
    if (*field == QLatin1String("membershipPlanId")) {
        return texts::audienceFieldPlan(texts);
    }
    if (*field == QLatin1String("walletType")) {
        return texts::audienceFieldWallet(texts);
    }
    return *field;
}

QString opLabel(const QString& op, AudienceFieldType type, const AppLocalizations& texts)
{
    // The type changes the wording of the four ordering codes only: "lt" reads as before for a
    // date such as lastScanAt and as less than for stampCount.
    const bool date = type == AudienceFieldType::date;
    if (op == QLatin1String("eq")) {
        return texts::audienceOpIs(texts);
    }
    if (op == QLatin1String("neq")) {
        return texts::audienceOpIsNot(texts);
    }
    if (op == QLatin1String("lt")) {
        return date ? texts::audienceOpBefore(texts) : texts::audienceOpLessThan(texts);
    }
    if (op == QLatin1String("gt")) {
        return date ? texts::audienceOpAfter(texts) : texts::audienceOpMoreThan(texts);
    }
    if (op == QLatin1String("lte")) {
        return date ? texts::audienceOpOnOrBefore(texts) : texts::audienceOpAtMost(texts);
    }
    if (op == QLatin1String("gte")) {
        return date ? texts::audienceOpOnOrAfter(texts) : texts::audienceOpAtLeast(texts);
    }
    // No catalogue entry offers `contains`, but a caller that passes it still gets a text.
    if (op == QLatin1String("contains")) {
        return texts::audienceOpContains(texts);
    }
    return op;
}

} // namespace merovin
