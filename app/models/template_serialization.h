#pragma once

#include "app/models/template_record.h"
#include "platform/errors/error.h"
#include "platform/json/json_fwd.h"

#include <optional>
#include <string>

namespace merovin {

// A record with a value JSON cannot carry (bytes, references, geo points, timestamps in nested lists).
class TemplateEncodingError : public Error {
public:
    explicit TemplateEncodingError(const std::string& message) : Error({"templates", "unencodable"}, message) {}
};

// The record made serialisable and as JSON: timestamps become epoch milliseconds, also in nested maps
// and in lists of maps (a list inside a list stays as it is); throws TemplateEncodingError.
Json templateRecordToJson(const TemplateRecord& record);
// A JSON object text back as a record; none when not JSON or not an object.
std::optional<TemplateRecord> templateRecordFromJsonText(const QString& text);
// Plain JSON as document values (integers and doubles kept apart).
firestore::Value documentValueFromJson(const Json& json);

} // namespace merovin
