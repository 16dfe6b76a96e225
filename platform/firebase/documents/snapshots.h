#pragma once

#include "platform/firebase/documents/document.h"
#include "platform/firebase/documents/resource_path.h"
#include "platform/json/field_path.h"

#include <optional>
#include <string>
#include <vector>

namespace merovin::firestore {

// Where a read is answered from: the server with the cache as fallback, the server only, the cache only, or
// the server only without the answer ever being written to the local cache (documents that carry keys;
// document reads only), or, for queries, the server with the cache as fallback only where the cache knows
// the answer (the server answered the query before, or cached or pending documents match it), else the
// offline error.
enum class Source { default_, server, cache, serverNoStore, knownOrFail };

struct SnapshotMetadata {
    bool fromCache = false;
    bool hasPendingWrites = false; // local writes not yet acknowledged are part of it
    bool operator==(const SnapshotMetadata&) const = default;
};

class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(ResourcePath path, std::optional<Document> document, SnapshotMetadata metadata)
        : path_(std::move(path)), document_(std::move(document)), metadata_(metadata)
    {
    }

    const ResourcePath& path() const { return path_; }
    std::string id() const { return path_.empty() ? std::string() : path_.lastSegment(); }
    bool exists() const { return document_.has_value(); }
    // The fields; empty when the document does not exist.
    const Map& data() const;
    // The value at a field path, or null when missing.
    const Value* get(const FieldPath& path) const;
    const Value* get(const std::string& dottedPath) const;
    std::optional<Timestamp> updateTime() const { return document_ ? document_->updateTime : std::nullopt; }
    const std::optional<Document>& document() const { return document_; }
    const SnapshotMetadata& metadata() const { return metadata_; }

    // Same path and content (metadata aside).
    bool sameContent(const DocumentSnapshot& other) const;

private:
    ResourcePath path_;
    std::optional<Document> document_;
    SnapshotMetadata metadata_;
};

struct QuerySnapshot {
    std::vector<DocumentSnapshot> docs;
    SnapshotMetadata metadata;

    std::size_t size() const { return docs.size(); }
    bool empty() const { return docs.empty(); }
    bool sameContent(const QuerySnapshot& other) const;
};

struct ListenOptions {
    // Also deliver snapshots whose documents are unchanged but whose metadata changed.
    bool includeMetadataChanges = false;
};

} // namespace merovin::firestore
