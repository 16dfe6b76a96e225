#include "app/models/audience_field_catalog.h"

#include "app/l10n/app_localizations.h"

namespace merovin {

const std::vector<AudienceField>& audienceFieldCatalog()
{
    static const QStringList numbers{"eq", "neq", "lt", "gt", "lte", "gte"};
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
    return entry ? *entry : audienceFieldCatalog().front();
}

QString audienceFieldLabel(const std::optional<QString>& field, const AppLocalizations& texts)
{
    if (!field) {
        return texts.audienceUnknownField();
    }
    if (*field == QLatin1String("pointsBalance")) {
        return texts.audienceFieldPoints();
    }
    if (*field == QLatin1String("stampCount")) {
        return texts.audienceFieldStamps();
    }
    if (*field == QLatin1String("deviceCount")) {
        return texts.audienceFieldInstalledDevices();
    }
    if (*field == QLatin1String("validUntilTimestamp")) {
        return texts.audienceFieldExpiryDate();
    }
    if (*field == QLatin1String("lastScanAt")) {
        return texts.audienceFieldLastScan();
    }
    if (*field == QLatin1String("created")) {
        return texts.audienceFieldSignupDate();
    }
    if (*field == QLatin1String("membershipPlanId")) {
        return texts.audienceFieldPlan();
    }
    if (*field == QLatin1String("walletType")) {
        return texts.audienceFieldWallet();
    }
    return *field;
}

QString opLabel(const QString& op, AudienceFieldType type, const AppLocalizations& texts)
{
    const bool date = type == AudienceFieldType::date;
    if (op == QLatin1String("eq")) {
        return texts.audienceOpIs();
    }
    if (op == QLatin1String("neq")) {
        return texts.audienceOpIsNot();
    }
    if (op == QLatin1String("lt")) {
        return date ? texts.audienceOpBefore() : texts.audienceOpLessThan();
    }
    if (op == QLatin1String("gt")) {
        return date ? texts.audienceOpAfter() : texts.audienceOpMoreThan();
    }
    if (op == QLatin1String("lte")) {
        return date ? texts.audienceOpOnOrBefore() : texts.audienceOpAtMost();
    }
    if (op == QLatin1String("gte")) {
        return date ? texts.audienceOpOnOrAfter() : texts.audienceOpAtLeast();
    }
    if (op == QLatin1String("contains")) {
        return texts.audienceOpContains();
    }
    return op;
}

} // namespace merovin
