/*
 * Holds the rules for editing a member: sorting a template's form fields into standard and offered
 * ones, turning typed text into stored values, and reducing an edit to the keys that changed.
 * editFormPlanOf leaves the sorting to editFieldRoleOf; the other functions stand alone and keep
 * no state between calls.
 */
#include "app/models/member_edit_rules.h"

#include "app/models/pass_dates.h"

#include <QRegularExpression>

namespace merovin {

EditFieldRole editFieldRoleOf(const QString& id, const QString& type)
{
    const QString key = id.toLower();
    const QString kind = type.toLower();
    // The order of the tests settles overlaps: the id "contactName" with type "email" is a name,
    // because name is tested before e-mail.
    if (kind == QLatin1String("name") || key.contains(QLatin1String("name"))) {
        return EditFieldRole::name;
    }
    if (kind == QLatin1String("email") || key.contains(QLatin1String("email"))) {
        return EditFieldRole::email;
    }
    if (kind == QLatin1String("tel") || kind == QLatin1String("phone") || key.contains(QLatin1String("phone")) ||
        key.contains(QLatin1String("tel"))) {
        return EditFieldRole::phone;
    }
    return EditFieldRole::offered;
}

EditFormPlan editFormPlanOf(const std::vector<firestore::Value>& fields)
{
    EditFormPlan plan;
    bool sawEmail = false;
    for (const firestore::Value& element : fields) {
        if (!element.isMap() || !element.asMap().contains("id")) {
            continue;
        }
        const FormField& field = element.asMap();
        // An id without a text form goes on as an empty one, so the type alone then decides the
        // role.
        const QString id = recordText(field, "id").value_or(QString());
        const QString type = recordText(field, "type").value_or(QString());
        const firestore::Value* required = field.find("required");
        // Only a boolean true makes a field required; the text "true" does not.
        const bool isRequired = required && required->isBoolean() && required->asBool();
        switch (editFieldRoleOf(id, type)) {
        case EditFieldRole::name:
            plan.nameRequired = isRequired;
            break;
        case EditFieldRole::email:
            plan.emailRequired = isRequired;
            sawEmail = true;
            break;
        case EditFieldRole::phone:
            plan.phoneRequired = isRequired;
            break;
        case EditFieldRole::offered:
            plan.offered.push_back(field);
            break;
        }
    }
    if (!sawEmail) {
        plan.emailRequired = false;
    }
    return plan;
}

firestore::Value editedFieldValue(const QString& type, const QString& text, const LocalZone& zone)
{
    const QString value = text.trimmed();
    static const QStringList birthdays{QStringLiteral("bday"), QStringLiteral("birthday"), QStringLiteral("birthdate"),
                                       QStringLiteral("date_of_birth")};
    // Empty text leaves before the parsing, so a cleared birthday is stored as an empty text. The
    // type must equal one of the names in full, in any case.
    if (value.isEmpty() || !birthdays.contains(type.toLower())) {
        return firestore::Value(value.toStdString());
    }
    const std::optional<QDateTime> date = parseIsoDateTime(value, zone);
    if (!date) {
        // Text that does not parse as a date is kept as typed rather than dropped.
        return firestore::Value(value.toStdString());
    }
    // In a UTC zone "1970-01-02" becomes 86400000; earlier years than 1970 give negative numbers.
    return firestore::Value(int64_t(date->toMSecsSinceEpoch()));
}

firestore::Map changedMemberFields(const MemberRecord& loaded, const firestore::Map& edited)
{
    firestore::Map changes;
    for (const firestore::MapEntry& entry : edited) {
        if (entry.key == "id") {
            continue;
        }
        const firestore::Value* before = loaded.find(entry.key);
        const bool emptyText = entry.value.isString() && entry.value.asString().empty();
        // A key the member never had counts as changed only when it is filled in, so an untouched
        // blank input creates no empty field. Clearing a stored field does count: loaded name
        // "Ana" with edited name "" and city "" gives only name "".
        if (before == nullptr ? !emptyText : !(*before == entry.value)) {
            changes.set(entry.key, entry.value);
        }
    }
    return changes;
}

bool isEditableEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@]+@[^@]+\\.[^@]+$"));
    return pattern.match(text).hasMatch();
}

} // namespace merovin
