#pragma once

#include "app/models/member_record.h"
#include "platform/async/local_zone.h"

#include <QString>
#include <vector>

namespace merovin {

// Which of the standard member fields an enrolment form field stands for; `offered` for the others.
enum class EditFieldRole { name, email, phone, offered };
// The first match of: type "name" or an id containing "name"; type "email" or an id containing "email";
// type "tel"/"phone" or an id containing "phone" or "tel"; all in any case.
EditFieldRole editFieldRoleOf(const QString& id, const QString& type);

// The edit form of a template's enrolment fields: the required flags of the standard fields (the last
// matching field decides) and the other fields in form order. The e-mail is shown only when required.
struct EditFormPlan {
    bool nameRequired = false;
    bool emailRequired = false;
    bool phoneRequired = false;
    FormFieldList offered;
};
EditFormPlan editFormPlanOf(const std::vector<firestore::Value>& fields);

// The stored value of an offered field's trimmed text: a birthday type (bday, birthday, birthdate,
// date_of_birth) that reads as an ISO date or date-time becomes epoch milliseconds (local time without an
// offset); every other value stays the trimmed text.
firestore::Value editedFieldValue(const QString& type, const QString& text, const LocalZone& zone);

// The keys of `edited` whose value differs from `loaded`, never `id`: what a save merges into the stored
// member so that a field changed elsewhere meanwhile survives.
firestore::Map changedMemberFields(const MemberRecord& loaded, const firestore::Map& edited);

// The e-mail check of the edit form: something, "@", something, ".", something.
bool isEditableEmail(const QString& text);

} // namespace merovin
