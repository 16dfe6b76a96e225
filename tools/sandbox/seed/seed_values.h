#pragma once

#include "platform/json/document_value.h"
#include "platform/json/json_fwd.h"
#include "tools/sandbox/seed/seed_when.h"

#include <stdexcept>
#include <string>

namespace merovin::sandbox {

// A malformed value of a seed document; `field` is its path inside the document ("customFields.validUntil").
class SeedFieldError : public std::invalid_argument {
public:
    SeedFieldError(std::string field, std::string reason);
    const std::string& field() const { return field_; }
    const std::string& reason() const { return reason_; }

private:
    std::string field_;
    std::string reason_;
};

// A seed file's plain JSON as a document value: integers stay integers, other numbers are doubles, and
// one-key objects {"$timestamp": RFC 3339}, {"$timestampMs": ms}, {"$double": n}, {"$bytes": base64},
// {"$ref": full document name}, {"$geo": [lat, lng]} give the other types; {"$when": relative date},
// {"$whenMs": ...} and {"$whenText": ...} give a timestamp, epoch milliseconds and local date-time text
// resolved against `clock`. Throws SeedFieldError (seedFields) or std::invalid_argument (seedValue).
firestore::Value seedValue(const Json& json, const SeedClock& clock);
firestore::Map seedFields(const Json& object, const SeedClock& clock);

} // namespace merovin::sandbox
