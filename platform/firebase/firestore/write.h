#pragma once

#include "platform/firebase/documents/document.h"
#include "platform/json/field_path.h"

#include <optional>
#include <string>
#include <vector>

namespace merovin::firestore {

// A condition on the document's current state that a write requires.
struct Precondition {
    std::optional<bool> exists;
    std::optional<Timestamp> updateTime;

    bool isNone() const { return !exists && !updateTime; }
    bool operator==(const Precondition&) const = default;
};

// A server-side change of one field.
struct FieldTransform {
    enum class Kind { serverTimestamp, increment, arrayUnion, arrayRemove };
    FieldPath path;
    Kind kind = Kind::serverTimestamp;
    Array operands; // Increment: one number; ArrayUnion / ArrayRemove: the elements

    bool operator==(const FieldTransform&) const = default;
};

// One write of a commit: an update (set, merge or field update; transforms after it) or a delete.
struct Write {
    enum class Kind { update, delete_ };
    Kind kind = Kind::update;
    Document update;                                  // Update: name and fields
    std::string deleteName;                           // Delete: the document's resource name
    std::optional<std::vector<FieldPath>> updateMask; // no mask: the fields replace the document
    std::vector<FieldTransform> transforms;
    Precondition currentDocument;

    const std::string& documentName() const { return kind == Kind::delete_ ? deleteName : update.name; }
    bool operator==(const Write&) const = default;
};

} // namespace merovin::firestore
