#include "platform/json/field_path.h"

#include <algorithm>
#include <stdexcept>

namespace merovin::firestore {

namespace {

bool isPlainSegment(const std::string& segment)
{
    if (segment.empty()) {
        return false;
    }
    const char first = segment[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_')) {
        return false;
    }
    for (char c : segment) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

void collectLeaves(const Map& fields, std::vector<std::string>& prefix, std::vector<FieldPath>& out)
{
    for (const auto& entry : fields) {
        prefix.push_back(entry.key);
        if (entry.value.isMap() && !entry.value.asMap().empty()) {
            collectLeaves(entry.value.asMap(), prefix, out);
        } else {
            out.emplace_back(prefix);
        }
        prefix.pop_back();
    }
}

} // namespace

std::optional<FieldPath> FieldPath::tryParse(std::string_view dotted)
{
    if (dotted.size() > kMaxFieldPathBytes) {
        return std::nullopt;
    }
    std::vector<std::string> segments;
    std::string current;
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < dotted.size(); ++i) {
        const char c = dotted[i];
        if (quoted) {
            if (c == '\\') {
                if (i + 1 >= dotted.size()) {
                    return std::nullopt;
                }
                current += dotted[++i];
            } else if (c == '`') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '`') {
            if (!current.empty()) {
                return std::nullopt;
            }
            quoted = true;
            wasQuoted = true;
        } else if (c == '.') {
            if (current.empty() && !wasQuoted) {
                return std::nullopt;
            }
            segments.push_back(std::move(current));
            current.clear();
            wasQuoted = false;
        } else {
            if (wasQuoted) {
                return std::nullopt; // text after a closing quote
            }
            current += c;
        }
    }
    if (quoted || (current.empty() && !wasQuoted)) {
        return std::nullopt;
    }
    segments.push_back(std::move(current));
    return FieldPath(std::move(segments));
}

FieldPath FieldPath::parse(std::string_view dotted)
{
    auto path = tryParse(dotted);
    if (!path) {
        throw std::invalid_argument("invalid field path: " + std::string(dotted));
    }
    return *std::move(path);
}

FieldPath FieldPath::documentId()
{
    return FieldPath({"__name__"});
}

bool FieldPath::isPrefixOf(const FieldPath& other) const
{
    return segments_.size() <= other.segments_.size() &&
           std::equal(segments_.begin(), segments_.end(), other.segments_.begin());
}

FieldPath FieldPath::child(std::string segment) const
{
    auto segments = segments_;
    segments.push_back(std::move(segment));
    return FieldPath(std::move(segments));
}

std::string FieldPath::canonical() const
{
    std::string text;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        if (i > 0) {
            text += '.';
        }
        const auto& segment = segments_[i];
        if (isPlainSegment(segment)) {
            text += segment;
            continue;
        }
        text += '`';
        for (char c : segment) {
            if (c == '`' || c == '\\') {
                text += '\\';
            }
            text += c;
        }
        text += '`';
    }
    return text;
}

const Value* lookupField(const Map& fields, const FieldPath& path)
{
    const Map* current = &fields;
    const Value* found = nullptr;
    for (std::size_t i = 0; i < path.size(); ++i) {
        found = current->find(path.segments()[i]);
        if (!found) {
            return nullptr;
        }
        if (i + 1 < path.size()) {
            if (!found->isMap()) {
                return nullptr;
            }
            current = &found->asMap();
        }
    }
    return found;
}

void setField(Map& fields, const FieldPath& path, Value value)
{
    if (path.empty()) {
        return;
    }
    Map* current = &fields;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        Value& next = (*current)[path.segments()[i]];
        if (!next.isMap()) {
            next = Map();
        }
        current = &next.asMap();
    }
    current->set(path.segments().back(), std::move(value));
}

bool eraseField(Map& fields, const FieldPath& path)
{
    if (path.empty()) {
        return false;
    }
    Map* current = &fields;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        Value* next = current->find(path.segments()[i]);
        if (!next || !next->isMap()) {
            return false;
        }
        current = &next->asMap();
    }
    return current->erase(path.segments().back());
}

std::vector<FieldPath> leafPaths(const Map& fields)
{
    std::vector<FieldPath> out;
    std::vector<std::string> prefix;
    collectLeaves(fields, prefix, out);
    return out;
}

} // namespace merovin::firestore
