#pragma once

#include "platform/json/document_value.h"

namespace merovin {

// Adds emailLower to a member map that has an email: the address trimmed and lower-cased, or the
// field-delete marker when that is empty or the email is not a text. A map without email is unchanged.
firestore::Map& withEmailLower(firestore::Map& member);

} // namespace merovin
