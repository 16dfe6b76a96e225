#pragma once

#include "platform/json/document_value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merovin::firestore {

// A path to a field inside a document: "address.city", or with backtick-quoted segments for names
// that are not plain identifiers ("`user-id`.`a.b`"), as the REST API writes them.
class FieldPath {
public:
    FieldPath() = default;
    explicit FieldPath(std::vector<std::string> segments) : segments_(std::move(segments)) {}

    // The longest dotted path accepted, in bytes.
    static constexpr std::size_t kMaxFieldPathBytes = 1500;

    // Parses a dotted path; segments may be backtick-quoted with `\` escaping `` ` `` and `\`.
    // Throws std::invalid_argument on an empty path, an empty segment, an unterminated quote or a path
    // longer than kMaxFieldPathBytes.
    static FieldPath parse(std::string_view dotted);
    static std::optional<FieldPath> tryParse(std::string_view dotted);
    // The document's own name as a field ("__name__").
    static FieldPath documentId();

    const std::vector<std::string>& segments() const { return segments_; }
    bool empty() const { return segments_.empty(); }
    std::size_t size() const { return segments_.size(); }
    bool isDocumentId() const { return segments_.size() == 1 && segments_[0] == "__name__"; }
    // True when other equals this path or lies below it.
    bool isPrefixOf(const FieldPath& other) const;
    FieldPath child(std::string segment) const;

    // The canonical text: plain segments as they are, others backtick-quoted.
    std::string canonical() const;

    auto operator<=>(const FieldPath&) const = default;

private:
    std::vector<std::string> segments_;
};

// The value at path inside fields, or null when a segment is missing or not a map.
const Value* lookupField(const Map& fields, const FieldPath& path);
// Sets the value at path, creating (or replacing non-map values with) maps on the way.
void setField(Map& fields, const FieldPath& path, Value value);
// Removes the value at path; false when it was not there.
bool eraseField(Map& fields, const FieldPath& path);
// Every leaf path of a map (a nested empty map counts as a leaf), in insertion order.
std::vector<FieldPath> leafPaths(const Map& fields);

} // namespace merovin::firestore
