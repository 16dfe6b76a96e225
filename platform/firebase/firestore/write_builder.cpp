/*
 * Turns client data that may contain sentinels into Write values. splitValue walks the data and
 * sorts each leaf into plain values, deletions or transforms, and the makers assemble these into
 * fields, update mask and transforms. The mask decides what survives: without one the fields
 * replace the document, and with one a masked path that has no value is removed. applyWrite reads
 * the writes by the same rules, so both sides have to change together.
 */
#include "platform/firebase/firestore/write_builder.h"

#include <stdexcept>

namespace merovin::firestore {

namespace {

struct Split {
    Map fields;                         // the data without sentinels
    std::vector<FieldPath> valuePaths;  // leaves that carry a value (or an empty map)
    std::vector<FieldPath> deletePaths; // delete sentinels
    std::vector<FieldTransform> transforms;
};

// Looks only at arrays, because splitValue has already dealt with sentinels and non-empty maps
// before calling this. containsSentinel is asked of each element.
void rejectNestedSentinel(const Value& value)
{
    if (value.isArray()) {
        for (const auto& element : value.asArray()) {
            if (element.containsSentinel()) {
                throw std::invalid_argument("field-value sentinels cannot be used inside arrays");
            }
        }
    }
}

// Recurses through non-empty maps, extending the path by one key per level. For {a: {b: 1, c:
// delete}} it records the value path a.b and the delete path a.c, and out.fields becomes {a: {b:
// 1}}.
void splitValue(const FieldPath& path, const Value& value, Split& out)
{
    if (value.isSentinel()) {
        const auto& sentinel = value.asSentinel();
        switch (sentinel.kind) {
        case Sentinel::Kind::delete_:
            out.deletePaths.push_back(path);
            return;
        case Sentinel::Kind::serverTimestamp:
            out.transforms.push_back({path, FieldTransform::Kind::serverTimestamp, {}});
            return;
        case Sentinel::Kind::increment:
            out.transforms.push_back({path, FieldTransform::Kind::increment, sentinel.operands});
            return;
        case Sentinel::Kind::arrayUnion:
            out.transforms.push_back({path, FieldTransform::Kind::arrayUnion, sentinel.operands});
            return;
        case Sentinel::Kind::arrayRemove:
            out.transforms.push_back({path, FieldTransform::Kind::arrayRemove, sentinel.operands});
            return;
        }
    }
    // An empty map has no leaves to visit, so it is kept as a value itself; otherwise it would
    // vanish from the write.
    if (value.isMap() && !value.asMap().empty()) {
        for (const auto& entry : value.asMap()) {
            splitValue(path.child(entry.key), entry.value, out);
        }
        return;
    }
    rejectNestedSentinel(value);
    setField(out.fields, path, value);
    out.valuePaths.push_back(path);
}

Split split(const Map& data)
{
    Split out;
    for (const auto& entry : data) {
        // The key becomes a single path segment, so a dot in it stays part of the field name,
        // unlike the keys makeUpdateWrite parses.
        splitValue(FieldPath({entry.key}), entry.value, out);
    }
    return out;
}

} // namespace

Write makeSetWrite(std::string name, const Map& data, const SetOptions& options)
{
    Split parts = split(data);
    Write write;
    write.kind = Write::Kind::update;
    write.update.name = std::move(name);
    const bool merge = options.merge || options.mergeFields.has_value();
    if (!merge) {
        // Without a mask there is no way to express a deletion: a field left out of the data
        // disappears anyway.
        if (!parts.deletePaths.empty()) {
            throw std::invalid_argument("the delete sentinel needs a merge or an update");
        }
        write.update.fields = std::move(parts.fields);
        write.transforms = std::move(parts.transforms);
        return write;
    }
    std::vector<FieldPath> mask;
    if (options.mergeFields) {
        const auto& chosen = *options.mergeFields;
        // A chosen path also covers what lies below it: choosing a takes in a.b.
        auto covered = [&](const FieldPath& p) {
            for (const auto& c : chosen) {
                if (c.isPrefixOf(p)) {
                    return true;
                }
            }
            return false;
        };
        for (const auto& c : chosen) {
            // Looks in the original data, not in parts.fields, so a chosen field that holds a
            // sentinel counts as present.
            if (lookupField(data, c) == nullptr) {
                throw std::invalid_argument("merge field is not in the data: " + c.canonical());
            }
        }
        Map kept;
        for (const auto& p : parts.valuePaths) {
            if (covered(p)) {
                setField(kept, p, *lookupField(parts.fields, p));
            }
        }
        // A chosen path that is itself a transform stays out of the mask. Masked without a value,
        // it would be erased before the transform ran, and incrementing 5 by 1 would give 1
        // instead of 6. A chosen delete sentinel is not in the transforms, so it does enter the
        // mask and removes the field.
        for (const auto& c : chosen) {
            bool isTransformOnly = false;
            for (const auto& t : parts.transforms) {
                if (t.path == c) {
                    isTransformOnly = true;
                }
            }
            if (!isTransformOnly) {
                mask.push_back(c);
            }
        }
        std::erase_if(parts.transforms, [&](const FieldTransform& t) { return !covered(t.path); });
        write.update.fields = std::move(kept);
    } else {
        // The mask names leaves and not their parent maps, so siblings survive: merging {a: {b:
        // 1}} masks a.b and leaves a stored a.c alone. Delete paths join the mask with no value in
        // the fields.
        mask = parts.valuePaths;
        mask.insert(mask.end(), parts.deletePaths.begin(), parts.deletePaths.end());
        write.update.fields = std::move(parts.fields);
    }
    write.updateMask = std::move(mask);
    write.transforms = std::move(parts.transforms);
    return write;
}

Write makeUpdateWrite(std::string name, const std::vector<std::pair<FieldPath, Value>>& updates)
{
    Write write;
    write.kind = Write::Kind::update;
    write.update.name = std::move(name);
    std::vector<FieldPath> mask;
    for (const auto& [path, value] : updates) {
        if (path.empty()) {
            throw std::invalid_argument("an update needs a field path");
        }
        // Each update gets its own Split, since the mask takes the path the caller gave and not
        // the leaves found below it. Updating a with {b: 1} masks a, so a stored a.c is dropped.
        Split parts;
        splitValue(path, value, parts);
        for (const auto& p : parts.valuePaths) {
            setField(write.update.fields, p, *lookupField(parts.fields, p));
        }
        // The whole path is replaced: a map value replaces what was there, delete sentinels inside it
        // are simply absent from it.
        if (!value.isSentinel() || value.asSentinel().kind == Sentinel::Kind::delete_) {
            // Other sentinels travel only as transforms, which need the stored value still in
            // place when they run.
            mask.push_back(path);
        }
        write.transforms.insert(write.transforms.end(), parts.transforms.begin(), parts.transforms.end());
    }
    write.updateMask = std::move(mask);
    write.currentDocument.exists = true;
    return write;
}

Write makeUpdateWrite(std::string name, const Map& dottedUpdates)
{
    std::vector<std::pair<FieldPath, Value>> updates;
    for (const auto& entry : dottedUpdates) {
        // Here a dot separates segments, so the key "a.b" addresses b inside the map a.
        updates.emplace_back(FieldPath::parse(entry.key), entry.value);
    }
    return makeUpdateWrite(std::move(name), updates);
}

Write makeDeleteWrite(std::string name)
{
    Write write;
    write.kind = Write::Kind::delete_;
    write.deleteName = std::move(name);
    return write;
}

} // namespace merovin::firestore
