/*
 * Splits slash-separated paths into segments and converts between such paths and full resource
 * names. ResourcePath holds the segments, DatabaseId adds the prefix of its database, and
 * parseResourceName() takes a full name apart again, using tryParse() for the splitting.
 */
#include "platform/firebase/documents/resource_path.h"

#include <algorithm>

namespace merovin::firestore {

// Both "" and "/" give the empty path, which stands for the documents root; "a//b" is refused for
// its empty segment.
std::optional<ResourcePath> ResourcePath::tryParse(std::string_view path)
{
    if (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    if (!path.empty() && path.back() == '/') {
        path.remove_suffix(1);
    }
    std::vector<std::string> segments;
    if (path.empty()) {
        return ResourcePath();
    }
    std::size_t start = 0;
    while (true) {
        // For "users/u1" the first slash is at 5 and gives "users"; the search from 6 finds none,
        // so the rest, "u1", is the last segment.
        const std::size_t slash = path.find('/', start);
        const auto segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return std::nullopt; // ids "." and ".." are not allowed
        }
        segments.emplace_back(segment);
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return ResourcePath(std::move(segments));
}

ResourcePath ResourcePath::parent() const
{
    // The root is its own parent; end() - 1 would be invalid on an empty vector.
    if (segments_.empty()) {
        return {};
    }
    return ResourcePath(std::vector<std::string>(segments_.begin(), segments_.end() - 1));
}

// The segment is taken as it is, without the checks of tryParse(), so pass a single id.
ResourcePath ResourcePath::child(std::string segment) const
{
    auto segments = segments_;
    segments.push_back(std::move(segment));
    return ResourcePath(std::move(segments));
}

bool ResourcePath::isPrefixOf(const ResourcePath& other) const
{
    // The size test keeps std::equal from reading past the end of other. Whole segments are
    // compared, so "users/u1" is a prefix of itself but not of "users/u10".
    return segments_.size() <= other.segments_.size() &&
           std::equal(segments_.begin(), segments_.end(), other.segments_.begin());
}

std::string ResourcePath::text() const
{
    std::string out;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        if (i > 0) {
            out += '/';
        }
        out += segments_[i];
    }
    return out;
}

std::string DatabaseId::documentsRoot() const
{
    return "projects/" + project + "/databases/" + database + "/documents";
}

std::string DatabaseId::resourceName(const ResourcePath& path) const
{
    // The root gets no trailing slash.
    return path.empty() ? documentsRoot() : documentsRoot() + "/" + path.text();
}

std::optional<ResourcePath> DatabaseId::pathOf(std::string_view name) const
{
    auto parsed = parseResourceName(name);
    if (!parsed || !(parsed->first == *this)) {
        return std::nullopt;
    }
    return parsed->second;
}

std::optional<std::pair<DatabaseId, ResourcePath>> parseResourceName(std::string_view name)
{
    auto path = ResourcePath::tryParse(name);
    // The fixed part takes five segments, so "projects/p/databases/d/documents" gives an empty
    // path, and with "/users/u1" added the path is the last two of seven.
    if (!path || path->size() < 5) {
        return std::nullopt;
    }
    const auto& s = path->segments();
    if (s[0] != "projects" || s[2] != "databases" || s[4] != "documents") {
        return std::nullopt;
    }
    DatabaseId id{s[1], s[3]};
    return std::make_pair(std::move(id), ResourcePath(std::vector<std::string>(s.begin() + 5, s.end())));
}

} // namespace merovin::firestore
