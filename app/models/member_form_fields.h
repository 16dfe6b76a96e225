#pragma once

#include "app/models/member_record.h"
#include "app/models/template_record.h"

#include <optional>
#include <vector>

namespace merovin {

// The `fields` list of a template's enrolment form (`enrollForm` as a JSON text or a map), its entries
// unchanged; empty without a record, a form, a readable form or a list.
std::vector<firestore::Value> fieldsFromTemplateData(const std::optional<TemplateRecord>& record);
// The same list, or none when the record holds no readable form with a `fields` list.
std::optional<std::vector<firestore::Value>> enrollFormFieldList(const std::optional<TemplateRecord>& record);

// The input a form field becomes: a phone input (a "tel" field, any case, when adding), a text input with
// the phone, e-mail or plain keyboard, words capitalised for the name field.
enum class FormFieldKind { phoneInput, phoneText, emailText, nameText, plainText };
FormFieldKind formFieldKind(const FormField& field, bool editMode);

// The field's label, else `fallback`; its placeholder when not empty; whether `required` is exactly true.
QString formFieldLabel(const FormField& field, const QString& fallback);
std::optional<QString> formFieldPlaceholder(const FormField& field);
bool formFieldRequired(const FormField& field);

} // namespace merovin
