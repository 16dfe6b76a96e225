/*
 * Finds the enrolment form inside a template record and reads the properties of single form
 * fields. enrollFormFieldList does the reading and answers none for each kind of unusable form;
 * fieldsFromTemplateData wraps it for callers that need only a list. The other functions take one
 * field as a map and supply a default for what it lacks.
 */
#include "app/models/member_form_fields.h"

#include "app/log/log_categories.h"
#include "app/models/enroll_field_identity.h"
#include "app/models/template_serialization.h"
#include "platform/json/json.h"

namespace merovin {

std::vector<firestore::Value> fieldsFromTemplateData(const std::optional<TemplateRecord>& record)
{
    // An unreadable form and a form with an empty list look the same from here on.
    return enrollFormFieldList(record).value_or(std::vector<firestore::Value>());
}

std::optional<std::vector<firestore::Value>> enrollFormFieldList(const std::optional<TemplateRecord>& record)
{
    if (!record) {
        return std::nullopt;
    }
    const firestore::Value* stored = record->find("enrollForm");
    if (stored == nullptr || stored->isNull()) {
        return std::nullopt;
    }
    // Both storage forms, JSON text and map, end up in this one map, so the lookup of `fields` is
    // shared.
    firestore::Map form;
    if (stored->isString()) {
        const std::optional<Json> json = parseJson(std::string_view(stored->asString()));
        if (!json) {
            qCDebug(lcMembers).noquote() << "Error parsing enrollForm JSON: not a JSON text";
            return std::nullopt;
        }
        // Valid JSON can still be a list or a bare number, which has no `fields` and must not
        // reach asMap.
        if (!json->is_object()) {
            return std::nullopt;
        }
        form = documentValueFromJson(*json).asMap();
    } else if (stored->isMap()) {
        form = stored->asMap();
    } else {
        return std::nullopt;
    }
    const firestore::Value* fields = form.find("fields");
    if (fields == nullptr || !fields->isArray()) {
        return std::nullopt;
    }
    // The list belongs to the local `form`, so it has to leave as a copy.
    return fields->asArray();
}

FormFieldKind formFieldKind(const FormField& field, bool editMode)
{
    // A field without a type counts as "text".
    const QString type = recordString(field, "type").value_or(QStringLiteral("text")).toLower();
    if (type == QLatin1String("tel")) {
        return editMode ? FormFieldKind::phoneText : FormFieldKind::phoneInput;
    }
    if (type == QLatin1String("email")) {
        return FormFieldKind::emailText;
    }
    // Identity is asked last, so a "tel" or "email" field keeps its own input kind whatever
    // enrollIdentityOf says.
    return enrollIdentityOf(field) == EnrollIdentity::name ? FormFieldKind::nameText : FormFieldKind::plainText;
}

QString formFieldLabel(const FormField& field, const QString& fallback)
{
    return recordString(field, "label").value_or(fallback);
}

std::optional<QString> formFieldPlaceholder(const FormField& field)
{
    const std::optional<QString> text = recordString(field, "placeholder");
    return text && !text->isEmpty() ? text : std::nullopt;
}

bool formFieldRequired(const FormField& field)
{
    const firestore::Value* value = field.find("required");
    // A missing value and the text "true" both count as not required.
    return value != nullptr && value->isBoolean() && value->asBool();
}

} // namespace merovin
