#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merovin::firestore {

// A slash-separated path of collection ids and document ids ("users/u1/cards/c7").
class ResourcePath {
public:
    ResourcePath() = default;
    explicit ResourcePath(std::vector<std::string> segments) : segments_(std::move(segments)) {}

    // Splits on '/', ignoring a leading or trailing slash; nullopt when a segment is empty, "." or "..".
    static std::optional<ResourcePath> tryParse(std::string_view path);

    const std::vector<std::string>& segments() const { return segments_; }
    bool empty() const { return segments_.empty(); }
    std::size_t size() const { return segments_.size(); }
    // An even number of segments names a document, an odd number a collection.
    bool isDocument() const { return !segments_.empty() && segments_.size() % 2 == 0; }
    bool isCollection() const { return segments_.size() % 2 == 1; }
    const std::string& lastSegment() const { return segments_.back(); }
    ResourcePath parent() const;
    ResourcePath child(std::string segment) const;
    bool isPrefixOf(const ResourcePath& other) const;
    std::string text() const;

    auto operator<=>(const ResourcePath&) const = default;

private:
    std::vector<std::string> segments_;
};

// The root of a database's documents: "projects/{project}/databases/{database}/documents".
struct DatabaseId {
    std::string project;
    std::string database = "(default)";

    std::string documentsRoot() const;
    // The full resource name of a document or collection path.
    std::string resourceName(const ResourcePath& path) const;
    // The path below the documents root, or nullopt when name lies in another database.
    std::optional<ResourcePath> pathOf(std::string_view name) const;
    bool operator==(const DatabaseId&) const = default;
};

// Parses "projects/{p}/databases/{d}/documents[/...]" into its database and path.
std::optional<std::pair<DatabaseId, ResourcePath>> parseResourceName(std::string_view name);

} // namespace merovin::firestore
