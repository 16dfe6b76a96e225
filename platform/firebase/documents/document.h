#pragma once

#include "platform/json/document_value.h"

#include <optional>
#include <string>

namespace merovin::firestore {

// A stored document as the REST API carries it.
struct Document {
    std::string name; // full resource name
    Map fields;
    std::optional<Timestamp> createTime;
    std::optional<Timestamp> updateTime;

    bool operator==(const Document&) const = default;
};

} // namespace merovin::firestore
