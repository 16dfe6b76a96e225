#pragma once

#include "app/models/campaign_draft.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace merovin {

class AppLocalizations;

enum class AudienceFieldType { number, date, string, enumField, boolean };

// One pass field a custom audience rule can filter on.
struct AudienceField {
    QString field;
    AudienceFieldType type = AudienceFieldType::number;
    QStringList operators;
    QStringList options;

    bool operator==(const AudienceField&) const = default;
};

// The eight filterable fields, in the order they are offered.
const std::vector<AudienceField>& audienceFieldCatalog();

// The catalogue entry of a field name, none outside the catalogue.
const AudienceField* audienceFieldNamed(const QString& field);
// The catalogue entry of a clause's `field`; the points entry when the catalogue has none.
const AudienceField& audienceFieldOf(const AudienceClause& clause);

// The field's text; a name outside the catalogue unchanged; an empty name the unknown-field text.
QString audienceFieldLabel(const std::optional<QString>& field, const AppLocalizations& texts);
// An operator code's text for a field of this type; an unknown code itself.
QString opLabel(const QString& op, AudienceFieldType type, const AppLocalizations& texts);

} // namespace merovin
