#pragma once

#include "app/models/member_record.h"

#include <optional>

namespace merovin {

// The three fields of a sign-up form that fill a member's own name, e-mail address and phone number.
enum class EnrollIdentity { name, email, tel };

// The identity of a form field by its type (trimmed, any case) or its exact id; none for other fields.
std::optional<EnrollIdentity> enrollIdentityOf(const FormField& field);

// The fields a member form shows: the first field of each identity typed "name", "email" or "tel" (an
// empty id becomes "name", "email" or "phone"), other fields once per id; a later field of an identity
// taken already becomes a text field, unless its id is one of the identities' own ids. Entries that are
// not maps, and ids already used, are dropped.
FormFieldList enrollEntryFields(const std::vector<firestore::Value>& entries);

} // namespace merovin
