#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the value type's constraints
#include "platform/json/document_value.h"
#endif

#include <QString>
#include <optional>
#include <string_view>
#include <vector>

namespace merovin {

// One members document's fields with `id` set to the document id.
using MemberRecord = firestore::Map;
using MemberList = std::vector<MemberRecord>;
// One field of a template's enrolment form.
using FormField = firestore::Map;
using FormFieldList = std::vector<FormField>;

// The text form of a value: a text as it is, numbers and flags written out; none for null, lists and maps.
std::optional<QString> valueText(const firestore::Value* value);
// The text form of the value under `key`; none when it is missing or null.
std::optional<QString> recordText(const firestore::Map& record, std::string_view key);
// The value under `key` when it is a text; none otherwise.
std::optional<QString> recordString(const firestore::Map& record, std::string_view key);

} // namespace merovin
