/*
 * Turns form fields plus either typed inputs or a stored member record into the two maps of a new
 * pass, and decides how that pass is delivered. For each field both mappers find a value first,
 * drop the field if there is none, and then let its `fieldValue` choose the map: "custom" goes to
 * customFields, another name to templateFields, and an absent one to neither. The functions keep
 * no state and can be called in any order.
 */
#include "app/screens/members/dialogs/pass_field_mapping.h"

#include <set>

namespace merovin {

namespace {

void setText(firestore::Map& map, const QString& key, const QString& text)
{
    map.set(key.toStdString(), text.toStdString());
}

// The fixed key a field of an identity type stands under when it has no id.
std::optional<QString> keyOfType(const QString& type)
{
    const QString lower = type.toLower();
    if (lower == QLatin1String("name") || lower == QLatin1String("email")) {
        return lower;
    }
    if (lower == QLatin1String("tel")) {
        return QStringLiteral("phone");
    }
    return std::nullopt;
}

// Only memberPassFields filters by these keys; addMemberPassFields writes them like any others.
bool isOwnKey(const QString& key)
{
    return key == QLatin1String("name") || key == QLatin1String("phone");
}

QString trimmedOrEmpty(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

// With a field of type "tel", id "p1" and fieldValue "custom", the phone input " 091 " ends up as
// customFields["p1"] = "091". With fieldValue "phone" it would be templateFields["phone"] instead.
PassFieldMaps addMemberPassFields(const FormFieldList& entryFields, const AddMemberInputs& inputs)
{
    PassFieldMaps maps;
    for (const FormField& field : entryFields) {
        const std::optional<QString> type = recordText(field, "type");
        if (!type) {
            continue;
        }
        const std::optional<QString> id = recordText(field, "id");
        QString value;
        if (*type == QLatin1String("name")) {
            value = inputs.name.trimmed();
        } else if (*type == QLatin1String("email")) {
            value = trimmedOrEmpty(inputs.email);
        } else if (*type == QLatin1String("tel")) {
            value = inputs.phone.trimmed();
        }
        // An empty fixed input falls back to the text typed under the field's id, so this also
        // serves the types that have no fixed input.
        if (value.isEmpty() && id) {
            const auto it = inputs.custom.find(*id);
            value = it != inputs.custom.end() ? it->second.trimmed() : QString();
        }
        if (value.isEmpty()) {
            continue;
        }
        const std::optional<QString> target = recordText(field, "fieldValue");
        if (target == QStringLiteral("custom")) {
            // The id wins over the fixed key; a field with neither is left out.
            const std::optional<QString> key = id ? id : keyOfType(*type);
            if (key) {
                setText(maps.customFields, *key, value);
            }
        } else if (target) {
            setText(maps.templateFields, *target, value);
        }
    }
    return maps;
}

PassFieldMaps memberPassFields(const std::optional<std::vector<firestore::Value>>& formFields,
                               const MemberRecord& member)
{
    PassFieldMaps maps;
    // No list means the form fields are not loaded, which differs from an empty list: that one
    // skips this branch and gives two empty maps.
    if (!formFields) {
        const std::optional<QString> email = recordText(member, "email");
        if (email && !email->isEmpty()) {
            setText(maps.templateFields, QStringLiteral("email"), *email);
            setText(maps.customFields, QStringLiteral("email"), *email);
        }
        // Record entries that must not be copied into customFields. "email" is not among them, so
        // the loop below also meets it.
        static const std::set<std::string> own = {"id",         "created",          "updated",
                                                  "templateId", "userId",           "name",
                                                  "phone",      "membershipPlanId", "membershipPlanName",
                                                  "emailLower", "enrolSource"};
        for (const auto& entry : member) {
            const std::optional<QString> text = valueText(&entry.value);
            // valueText only decides whether the entry has something to show; the stored value
            // itself is copied, not its text.
            if (!own.contains(entry.key) && text && !text->isEmpty()) {
                maps.customFields.set(entry.key, entry.value);
            }
        }
        return maps;
    }
    for (const firestore::Value& element : *formFields) {
        if (!element.isMap()) {
            continue;
        }
        const FormField& field = element.asMap();
        const std::optional<QString> type = recordText(field, "type");
        if (!type) {
            continue;
        }
        const std::optional<QString> id = recordText(field, "id");
        std::optional<QString> value;
        if (*type == QLatin1String("name")) {
            value = recordText(member, "name");
        } else if (*type == QLatin1String("email")) {
            value = recordText(member, "email");
        } else if (*type == QLatin1String("tel")) {
            value = recordText(member, "phone");
        }
        // Unlike in addMemberPassFields, only an absent value falls back to the id. A member whose
        // name is stored as "" drops the name field without a look at its id. Values are not
        // trimmed here either.
        if (!value && id) {
            value = recordText(member, id->toStdString());
        }
        if (!value || value->isEmpty()) {
            continue;
        }
        const std::optional<QString> target = recordText(field, "fieldValue");
        if (target != QStringLiteral("custom")) {
            if (target && !isOwnKey(*target)) {
                setText(maps.templateFields, *target, *value);
            }
            continue;
        }
        const std::optional<QString> key = id ? id : keyOfType(*type);
        // The filter applies to the final key: a "tel" field without an id gets the key "phone"
        // and is dropped, while one with the id "p1" is kept.
        if (key && !isOwnKey(*key)) {
            setText(maps.customFields, *key, *value);
        }
    }
    return maps;
}

// A digital pass with message sharing off gives false with an emulating reader and true without
// one, so it still has a way to the member. Types other than these two give false.
bool passSendFlag(const QString& passType, bool shareViaMessage, bool readerCanEmulate)
{
    if (passType == QLatin1String("physical")) {
        return true;
    }
    return passType == QLatin1String("digital") && (shareViaMessage || !readerCanEmulate);
}

// All conditions must hold, including a non-empty pass id. This can be true together with
// passSendFlag, when both share choices are on.
bool passHandedOverByNfc(const QString& passType, bool shareViaNfc, bool readerCanEmulate,
                         const std::optional<QString>& passId)
{
    return passType == QLatin1String("digital") && shareViaNfc && readerCanEmulate && passId && !passId->isEmpty();
}

} // namespace merovin
