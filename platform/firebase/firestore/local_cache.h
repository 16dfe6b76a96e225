#pragma once

#include "platform/firebase/documents/document.h"
#include "platform/firebase/firestore/outbox_relay.h"
#include "platform/firebase/firestore/write.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace merovin {
class SqliteDatabase;
}

namespace merovin::firestore {

// Writes committed locally and not yet acknowledged by the server, in commit order; or, with a relay, a
// request for another service waiting in the same order (its writes are empty).
struct PendingBatch {
    int64_t id = 0;
    std::vector<Write> writes;
    std::optional<OutboxRelay> relay;
    // The uid of the user who made them; nullopt when nobody was known to be signed in (or the batch
    // was queued before owners were recorded).
    std::optional<std::string> owner;
};

// What the cache knows of one document: a server version, or that the server has none.
struct CachedDocument {
    std::optional<Document> document; // nullopt: known not to exist
};

// The client's local cache: the server's documents as last seen and the outbox of unsent writes, in
// SQLite ("cache.sqlite" in the folder), mirrored in memory collection by collection as they are read.
// An empty folder keeps everything in memory only.
class LocalCache {
public:
    // uncachedFields: see FirestoreSettings; rows an earlier run stored with them are cleaned on opening.
    explicit LocalCache(const QString& folder, std::map<std::string, std::vector<std::string>> uncachedFields = {});
    ~LocalCache();
    LocalCache(const LocalCache&) = delete;
    LocalCache& operator=(const LocalCache&) = delete;

    bool isPersistent() const { return db_ != nullptr; }

    std::optional<CachedDocument> document(const std::string& name);
    void storeDocument(const std::string& name, const std::optional<Document>& document);
    void storeDocuments(const std::vector<Document>& documents);
    // The cached, existing documents of the collection collectionId directly below parent.
    const std::map<std::string, Document>& collection(const std::string& parent, const std::string& collectionId);
    // The documents of that collection whose top-level string fields have the given values (all of them
    // when there are no equalities) - a superset to filter further. A collection already in memory is
    // narrowed through in-memory indexes; otherwise SQLite reads only the matching rows (through an
    // expression index per field), so a large cache is never loaded whole for one query. The pointers
    // stay valid until the next call.
    std::vector<const Document*> candidates(const std::string& parent, const std::string& collectionId,
                                            const std::vector<std::pair<std::string, std::string>>& equalities);

    void markQuerySynced(const std::string& key);
    bool isQuerySynced(const std::string& key);

    // A batch that writes uncached fields stays in memory (it is lost with the run, its secrets never
    // reach the disk).
    int64_t appendOutbox(const std::vector<Write>& writes, const std::optional<std::string>& owner = std::nullopt);
    int64_t appendRelay(const OutboxRelay& relay, const std::optional<std::string>& owner = std::nullopt);
    void removeOutbox(int64_t id);
    // Gives the batches without an owner to `owner`, durably; answers how many there were.
    std::size_t adoptOutbox(const std::string& owner);
    const std::vector<PendingBatch>& pendingBatches() const { return pending_; }

    // Forgets every document and synced query; the outbox stays.
    void clearDocuments();
    // Removes the uncached fields from every stored document that still holds one.
    void dropUncachedFields();

    // Splits "…/{collectionId}/{id}" into its parent and collection id.
    static std::pair<std::string, std::string> parentAndCollection(const std::string& name);

private:
    using Entry = const std::pair<const std::string, Document>*;
    using FieldIndex = std::unordered_map<std::string, std::unordered_set<Entry>>; // value -> documents
    struct Mirror {
        bool complete = false;
        std::map<std::string, Document> documents;
        std::unordered_map<std::string, FieldIndex> indexes; // top-level field -> its index
    };
    static void indexEntry(Mirror& mirror, Entry entry, bool add);
    void putInMirror(Mirror& mirror, const std::string& name, const std::optional<Document>& document);

    void open(const QString& folder);
    void openOutbox();
    void writeRow(const std::string& name, const std::optional<Document>& document);
    // The document without the fields its collection never caches.
    std::optional<Document> cacheable(const std::string& name, const std::optional<Document>& document) const;
    bool carriesUncachedFields(const std::vector<Write>& writes) const;
    Mirror& mirrorOf(const std::string& parent, const std::string& collectionId);

    std::vector<const Document*> candidatesFromDisk(const std::string& parent, const std::string& collectionId,
                                                    const std::vector<std::pair<std::string, std::string>>& equalities);

    std::map<std::string, std::vector<std::string>> uncachedFields_;
    std::unique_ptr<SqliteDatabase> db_; // null: memory only
    std::vector<Document> scratch_;      // rows read for the last candidates() call
    std::set<std::string> diskIndexes_;
    std::unordered_map<std::string, Mirror> mirrors_;
    std::unordered_map<std::string, bool> knownMissing_; // memory-only tombstones
    std::set<std::string> syncedQueries_;
    std::vector<PendingBatch> pending_;
    int64_t nextMemoryOutboxId_ = 1;
};

} // namespace merovin::firestore
