#pragma once

#include "app/models/member_record.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace merovin {

// The two field maps a new pass carries.
struct PassFieldMaps {
    firestore::Map templateFields;
    firestore::Map customFields;
};

// What the add-member form holds: its fixed inputs (no e-mail when the template asks for none) and the
// texts of its other fields by field id.
struct AddMemberInputs {
    QString name;
    std::optional<QString> email;
    QString phone;
    std::map<QString, QString> custom;
};

// The add-member dialog's maps: each entry field's trimmed value (the fixed inputs for the name, e-mail and
// phone types, else its own input), custom ones under the field id, the others under their `fieldValue`.
PassFieldMaps addMemberPassFields(const FormFieldList& entryFields, const AddMemberInputs& inputs);

// The create-pass dialog's maps from the member's record: through the template's form fields once they are
// loaded, else the member's e-mail and its own further entries. Neither map takes a "name" or "phone" key
// from the form.
PassFieldMaps memberPassFields(const std::optional<std::vector<firestore::Value>>& formFields,
                               const MemberRecord& member);

// Whether the pass API sends the new pass by e-mail and text: always for a physical card; for a digital
// pass when sharing by message is on or the reader cannot hand it over.
bool passSendFlag(const QString& passType, bool shareViaMessage, bool readerCanEmulate);

// Whether a new digital pass is handed to the phone by tag emulation.
bool passHandedOverByNfc(const QString& passType, bool shareViaNfc, bool readerCanEmulate,
                         const std::optional<QString>& passId);

} // namespace merovin
