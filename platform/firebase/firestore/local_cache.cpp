/*
 * Keeps Firestore documents, the marks of synced queries and an outbox of queued writes in an
 * SQLite file, or in memory alone when no folder is given or the file cannot be opened; a null db_
 * is how the code tells the two apart. Document writes come down to writeRow, which strips the
 * uncached fields, updates the collection's mirror if there is one, and then the row. Single
 * documents and queries are answered from a complete mirror where possible, otherwise from the
 * table. The outbox is worked on in pending_, filled at open in id order and changed along with
 * its table.
 */
#include "platform/firebase/firestore/local_cache.h"

#include "platform/files/owner_only.h"
#include "platform/firebase/firestore/wire_format.h"
#include "platform/json/json.h"
#include "platform/sqlite/sqlite_database.h"
#include "platform/sqlite/sqlite_transaction.h"

#include <QDir>
#include <QtDebug>
#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace merovin::firestore {

namespace {

Document parseStored(const std::string& body)
{
    return decodeDocument(Json::parse(body));
}

} // namespace

LocalCache::LocalCache(const QString& folder, std::map<std::string, std::vector<std::string>> uncachedFields)
    : uncachedFields_(std::move(uncachedFields))
{
    if (!folder.isEmpty()) {
        // The stripping runs at each start because uncachedFields may name a field that rows from
        // an earlier run still hold.
        open(folder);
        dropUncachedFields();
    }
}

LocalCache::~LocalCache() = default;

void LocalCache::open(const QString& folder)
{
    const QString file = QDir(folder).filePath(QStringLiteral("cache.sqlite"));
    // The folder and the file are prepared before SQLite opens the database, so the file has its
    // permissions set by the time the first row is written.
    ensureOwnerOnlyFolder(folder);
    ensureOwnerOnlyFile(file);
    restrictToOwner(file + QStringLiteral("-wal"));
    restrictToOwner(file + QStringLiteral("-shm"));
    try {
        db_ = std::make_unique<SqliteDatabase>(file, SqliteOptions{.busyTimeoutMs = 2000});
    } catch (const SqliteError&) {
        qWarning("document cache could not be opened; keeping it in memory");
        // db_ stays null here, which is what switches every later method to memory; the outbox
        // then starts empty.
        return;
    }
    db_->exec("PRAGMA secure_delete=ON"); // a replaced or removed row leaves no copy behind
    db_->exec("CREATE TABLE IF NOT EXISTS documents (name TEXT PRIMARY KEY, parent TEXT NOT NULL, "
              "collection_id TEXT NOT NULL, body TEXT)"); // body NULL: known not to exist
    db_->exec("CREATE INDEX IF NOT EXISTS documents_by_collection ON documents(parent, collection_id)");
    db_->exec("CREATE TABLE IF NOT EXISTS synced_queries (key TEXT PRIMARY KEY)");
    openOutbox();
}

void LocalCache::openOutbox()
{
    // owner NULL: queued while nobody was signed in, or by a version that did not record owners.
    // relay NULL: document writes; else the relay's kind and payload as JSON.
    db_->exec("CREATE TABLE IF NOT EXISTS outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, writes TEXT NOT NULL, "
              "owner TEXT, relay TEXT)");
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so a table without these
    // columns has to be found out and extended before the select below can name them.
    bool hasOwner = false;
    bool hasRelay = false;
    auto columns = db_->prepare("SELECT name FROM pragma_table_info('outbox')");
    while (columns.step()) {
        hasOwner = hasOwner || columns.columnText(0) == "owner";
        hasRelay = hasRelay || columns.columnText(0) == "relay";
    }
    if (!hasOwner) {
        db_->exec("ALTER TABLE outbox ADD COLUMN owner TEXT");
    }
    if (!hasRelay) {
        db_->exec("ALTER TABLE outbox ADD COLUMN relay TEXT");
    }
    // The order by id puts pending_ in the order the batches were queued, and appendOutbox and
    // appendRelay keep it by adding at the end.
    auto select = db_->prepare("SELECT id, writes, owner, relay FROM outbox ORDER BY id");
    while (select.step()) {
        PendingBatch batch;
        batch.id = select.columnInt(0);
        if (!select.columnIsNull(2)) {
            batch.owner = select.columnText(2);
        }
        // A batch is taken whole or not at all: if its third write cannot be decoded, the two
        // before it are dropped with it. Its row stays in the table.
        try {
            if (!select.columnIsNull(3)) {
                const Json relay = Json::parse(select.columnText(3));
                batch.relay = OutboxRelay{relay.at("kind").get<std::string>(), relay.at("payload").get<std::string>()};
            }
            for (const auto& w : Json::parse(select.columnText(1))) {
                batch.writes.push_back(decodeWrite(w));
            }
        } catch (const std::exception&) {
            qWarning("an unreadable outbox entry was skipped");
            continue;
        }
        pending_.push_back(std::move(batch));
    }
}

// Splits a document's name at its last two slashes. "a/b/c" gives parent "a" and collection "b";
// "b/c" gives an empty parent and "b". A name with no slash, or whose only slash is the first
// character, gives two empty strings.
std::pair<std::string, std::string> LocalCache::parentAndCollection(const std::string& name)
{
    const auto idSlash = name.rfind('/');
    // The test for 0 also protects the subtraction below, which would wrap round to the largest
    // position.
    if (idSlash == std::string::npos || idSlash == 0) {
        return {};
    }
    const auto collectionSlash = name.rfind('/', idSlash - 1);
    if (collectionSlash == std::string::npos) {
        return {std::string(), name.substr(0, idSlash)};
    }
    return {name.substr(0, collectionSlash), name.substr(collectionSlash + 1, idSlash - collectionSlash - 1)};
}

// Finds the collection's mirror or creates an empty one. Without a database there is nothing to
// load it from, so what it holds is all there is and it counts as complete.
LocalCache::Mirror& LocalCache::mirrorOf(const std::string& parent, const std::string& collectionId)
{
    Mirror& mirror = mirrors_[parent + '\n' + collectionId];
    if (!db_) {
        mirror.complete = true;
    }
    return mirror;
}

// The answer has three forms: nullopt when nothing is known of the document, an empty
// CachedDocument when it is known not to exist, and otherwise the document itself.
std::optional<CachedDocument> LocalCache::document(const std::string& name)
{
    const auto [parent, collectionId] = parentAndCollection(name);
    const auto it = mirrors_.find(parent + '\n' + collectionId);
    if (it != mirrors_.end() && it->second.complete) {
        const auto found = it->second.documents.find(name);
        if (found != it->second.documents.end()) {
            return CachedDocument{found->second};
        }
        // With a database the search goes on to the table, because a mirror holds existing
        // documents only and cannot tell a known missing one from one not seen yet.
        if (!db_) {
            return knownMissing_.count(name) ? std::optional(CachedDocument{}) : std::nullopt;
        }
    }
    if (!db_) {
        return knownMissing_.count(name) ? std::optional(CachedDocument{}) : std::nullopt;
    }
    auto select = db_->prepare("SELECT body FROM documents WHERE name = ?");
    select.bind(1, name);
    if (!select.step()) {
        return std::nullopt;
    }
    if (select.columnIsNull(0)) {
        return CachedDocument{};
    }
    try {
        return CachedDocument{parseStored(select.columnText(0))};
    } catch (const std::exception&) {
        // An unreadable body is reported as unknown rather than missing, so the caller does not
        // take the document for deleted.
        return std::nullopt;
    }
}

// Adds or removes one entry in the indexes the mirror already has. The bucket is found by the
// value the document holds at the moment, so removal has to come before the document is changed.
// Fields that are absent or not strings are not indexed.
void LocalCache::indexEntry(Mirror& mirror, Entry entry, bool add)
{
    for (auto& [field, index] : mirror.indexes) {
        const Value* value = entry->second.fields.find(field);
        if (!value || !value->isString()) {
            continue;
        }
        if (add) {
            index[value->asString()].insert(entry);
        } else if (auto bucket = index.find(value->asString()); bucket != index.end()) {
            bucket->second.erase(entry);
        }
    }
}

void LocalCache::putInMirror(Mirror& mirror, const std::string& name, const std::optional<Document>& document)
{
    auto it = mirror.documents.find(name);
    if (it != mirror.documents.end()) {
        // Taken out of the indexes while the old values are still there. If a field went from
        // "open" to "closed" first, the entry would stay in the "open" bucket, and after an erase
        // the bucket would hold a dangling pointer.
        indexEntry(mirror, &*it, false);
        if (!document) {
            mirror.documents.erase(it);
            return;
        }
        it->second = *document;
    } else if (document) {
        it = mirror.documents.emplace(name, *document).first;
    } else {
        return;
    }
    indexEntry(mirror, &*it, true);
}

// Returns the document as it may be kept. Only collections directly under the database root lose
// fields: with "users" listed, ".../documents/users/u1" is stripped, while
// ".../documents/teams/t1/users/u1" has the parent ".../teams/t1" and passes unchanged.
std::optional<Document> LocalCache::cacheable(const std::string& name, const std::optional<Document>& document) const
{
    if (!document || uncachedFields_.empty()) {
        return document;
    }
    const auto [parent, collectionId] = parentAndCollection(name);
    const auto fields = uncachedFields_.find(collectionId);
    if (fields == uncachedFields_.end() || !parent.ends_with("/documents")) {
        return document;
    }
    std::optional<Document> kept = document;
    for (const std::string& field : fields->second) {
        kept->fields.erase(field);
    }
    return kept;
}

void LocalCache::dropUncachedFields()
{
    if (!db_) {
        return; // memory only: nothing older than this run, and writeRow never keeps them
    }
    bool rewritten = false;
    for (const auto& entry : uncachedFields_) {
        // The rows are collected before any is rewritten, so the select is not stepping through
        // the table while writeRow changes it.
        std::vector<std::pair<std::string, Document>> held;
        auto select = db_->prepare("SELECT name, body FROM documents WHERE collection_id = ? AND body IS NOT NULL");
        select.bind(1, entry.first);
        while (select.step()) {
            held.emplace_back(select.columnText(0), parseStored(select.columnText(1)));
        }
        for (const auto& [name, document] : held) {
            if (cacheable(name, document) != std::optional(document)) {
                // With the mirror gone, writeRow cannot stop at its comparison with the mirror and
                // goes on to rewrite the row; collection() loads the mirror again when it is next
                // asked for.
                mirrors_.erase(parentAndCollection(name).first + '\n' + entry.first);
                writeRow(name, document);
                rewritten = true;
            }
        }
    }
    if (rewritten) {
        // The log still holds the rows as they were until it is written back and emptied.
        try {
            db_->exec("PRAGMA wal_checkpoint(TRUNCATE)");
        } catch (const std::exception& error) {
            qWarning("the document cache's log could not be emptied: %s", error.what());
        }
    }
}

void LocalCache::writeRow(const std::string& name, const std::optional<Document>& given)
{
    // Stripping comes first so that the mirror, the comparison with it and the row all see the
    // same document. Comparing the document as given would find a difference at each poll whenever
    // it carries an uncached field.
    const std::optional<Document> document = cacheable(name, given);
    const auto [parent, collectionId] = parentAndCollection(name);
    if (!db_) {
        putInMirror(mirrorOf(parent, collectionId), name, document);
        if (document) {
            knownMissing_.erase(name);
        } else {
            knownMissing_[name] = true;
        }
        return;
    }
    // Only a mirror that exists is updated. A collection not loaded yet needs none, since
    // collection() will read this row along with the others.
    if (auto mirror = mirrors_.find(parent + '\n' + collectionId); mirror != mirrors_.end()) {
        // The mirror holds what the row holds: a document that comes back unchanged (each poll) is not
        // written again.
        if (const auto held = mirror->second.documents.find(name);
            document && held != mirror->second.documents.end() && held->second == *document) {
            return;
        }
        // A missing document always comes this far and is written, because its absence from the
        // mirror does not show whether the row already says so.
        putInMirror(mirror->second, name, document);
    }
    // Kept prepared: a query's answer writes one row per document.
    SqliteStatement& upsert = db_->kept("INSERT INTO documents (name, parent, collection_id, body) "
                                        "VALUES (?, ?, ?, ?) ON CONFLICT(name) DO UPDATE SET body = excluded.body");
    // On a conflict only the body is replaced: parent and collection are derived from the name, so
    // they cannot differ for the same row.
    upsert.bind(1, name);
    upsert.bind(2, parent);
    upsert.bind(3, collectionId);
    if (document) {
        upsert.bind(4, encodeDocument(*document).dump());
    } else {
        upsert.bindNull(4);
    }
    upsert.step();
}

void LocalCache::storeDocument(const std::string& name, const std::optional<Document>& document)
{
    writeRow(name, document);
}

// Stores an answer's documents in one transaction, which costs one commit instead of one per row.
// If a name comes twice, the later document stays.
void LocalCache::storeDocuments(const std::vector<Document>& documents)
{
    std::optional<SqliteTransaction> transaction;
    if (db_) {
        transaction.emplace(*db_);
    }
    for (const auto& d : documents) {
        writeRow(d.name, d);
    }
    if (transaction) {
        transaction->commit();
    }
}

// Returns the live mirror, loading it from the table at the first call. Later writes show through
// the reference, and clearDocuments ends it. Rows for documents known not to exist are left out.
const std::map<std::string, Document>& LocalCache::collection(const std::string& parent,
                                                              const std::string& collectionId)
{
    Mirror& mirror = mirrorOf(parent, collectionId);
    if (!mirror.complete) {
        auto select = db_->prepare("SELECT name, body FROM documents WHERE parent = ? AND collection_id = ? "
                                   "AND body IS NOT NULL");
        select.bind(1, parent);
        select.bind(2, collectionId);
        while (select.step()) {
            try {
                putInMirror(mirror, select.columnText(0), parseStored(select.columnText(1)));
            } catch (const std::exception&) {
                // An unreadable row is as good as not cached.
            }
        }
        // Set only after the last row, so that a load broken off by an exception is not taken for
        // the whole collection.
        mirror.complete = true;
    }
    return mirror.documents;
}

// Accepts 1 to 64 letters, digits and underscores, not starting with a digit. The field name goes
// into the SQL text, where it cannot be bound, and into a JSON path, where the dot in "a.b" would
// lead into a nested value.
static bool isPlainFieldName(const std::string& field)
{
    if (field.empty() || field.size() > 64 ||
        !(std::isalpha(static_cast<unsigned char>(field[0])) || field[0] == '_')) {
        return false;
    }
    return std::all_of(field.begin(), field.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Answers from the table without loading the collection. At most two equalities narrow the select
// and the rest are passed over, so the result can hold documents that do not match all of them and
// the caller has to test them.
std::vector<const Document*>
LocalCache::candidatesFromDisk(const std::string& parent, const std::string& collectionId,
                               const std::vector<std::pair<std::string, std::string>>& equalities)
{
    // Only plain identifiers become part of the statement's text; values are always bound.
    std::string sql = "SELECT name, body FROM documents WHERE parent = ? AND collection_id = ? AND body IS NOT NULL";
    std::vector<const std::string*> values;
    for (const auto& [field, value] : equalities) {
        if (!isPlainFieldName(field) || values.size() >= 2) {
            continue;
        }
        const std::string expression = "json_extract(body, '$.fields." + field + ".stringValue')";
        // diskIndexes_ saves asking for the same index twice in a run, and IF NOT EXISTS covers
        // those left by earlier runs. The index uses the very expression of the condition below,
        // which SQLite needs in order to use it.
        if (diskIndexes_.insert(field).second) {
            db_->exec(("CREATE INDEX IF NOT EXISTS documents_by_" + field + " ON documents(parent, collection_id, " +
                       expression + ")")
                          .c_str());
        }
        sql += " AND " + expression + " = ?";
        values.push_back(&value);
    }
    // The pointers returned lead into scratch_, so they hold only until the next call that gets
    // here.
    scratch_.clear();
    auto select = db_->prepare(sql);
    select.bind(1, parent);
    select.bind(2, collectionId);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Parameters 1 and 2 are the parent and the collection, so the first value goes to 3.
        select.bind(static_cast<int>(i) + 3, *values[i]);
    }
    while (select.step()) {
        try {
            scratch_.push_back(parseStored(select.columnText(1)));
        } catch (const std::exception&) {
            // An unreadable row is as good as not cached.
        }
    }
    // Pointers are taken once scratch_ has stopped growing, as a later push_back could move a
    // document already pointed to.
    std::vector<const Document*> out;
    for (const auto& document : scratch_) {
        out.push_back(&document);
    }
    return out;
}

std::vector<const Document*> LocalCache::candidates(const std::string& parent, const std::string& collectionId,
                                                    const std::vector<std::pair<std::string, std::string>>& equalities)
{
    // A collection that is not fully mirrored is asked on disk, which avoids parsing all of it for
    // a narrow query. Without equalities every document is wanted anyway, so the mirror is loaded.
    if (db_ && !equalities.empty()) {
        const auto it = mirrors_.find(parent + '\n' + collectionId);
        if (it == mirrors_.end() || !it->second.complete) {
            return candidatesFromDisk(parent, collectionId, equalities);
        }
    }
    collection(parent, collectionId); // loads the collection
    Mirror& mirror = mirrorOf(parent, collectionId);
    std::vector<const Document*> out;
    if (equalities.empty()) {
        for (const auto& [name, document] : mirror.documents) {
            out.push_back(&document);
        }
        return out;
    }
    // Only the smallest bucket is returned. If 3 documents have the first value and 40 the second,
    // the 3 come back without the second field being checked; that is left to the caller. A value
    // that no document holds gives an empty result.
    const std::unordered_set<Entry>* narrowest = nullptr;
    static const std::unordered_set<Entry> none;
    for (const auto& [field, value] : equalities) {
        auto index = mirror.indexes.find(field);
        // An index is built when a field is first asked for; from then on putInMirror keeps it up
        // to date through indexEntry.
        if (index == mirror.indexes.end()) {
            index = mirror.indexes.emplace(field, FieldIndex{}).first;
            for (const auto& entry : mirror.documents) {
                const Value* v = entry.second.fields.find(field);
                if (v && v->isString()) {
                    index->second[v->asString()].insert(&entry);
                }
            }
        }
        const auto bucket = index->second.find(value);
        const auto* set = bucket == index->second.end() ? &none : &bucket->second;
        if (!narrowest || set->size() < narrowest->size()) {
            narrowest = set;
        }
    }
    for (Entry entry : *narrowest) {
        out.push_back(&entry->second);
    }
    return out;
}

void LocalCache::markQuerySynced(const std::string& key)
{
    // A key already in the set was marked or found before, so the table has it and the insert can
    // be spared.
    if (!syncedQueries_.insert(key).second || !db_) {
        return;
    }
    auto insert = db_->prepare("INSERT OR IGNORE INTO synced_queries (key) VALUES (?)");
    insert.bind(1, key);
    insert.step();
}

bool LocalCache::isQuerySynced(const std::string& key)
{
    if (syncedQueries_.count(key)) {
        return true;
    }
    if (!db_) {
        return false;
    }
    auto select = db_->prepare("SELECT 1 FROM synced_queries WHERE key = ?");
    select.bind(1, key);
    if (select.step()) {
        // Only a hit is remembered. A miss is looked up again next time.
        syncedQueries_.insert(key);
        return true;
    }
    return false;
}

bool LocalCache::carriesUncachedFields(const std::vector<Write>& writes) const
{
    for (const Write& write : writes) {
        if (write.kind != Write::Kind::update) {
            continue;
        }
        const std::optional<Document> kept = cacheable(write.update.name, write.update);
        // cacheable only takes fields away, so a smaller count is enough to show that one was
        // dropped.
        if (kept->fields.size() != write.update.fields.size()) {
            return true;
        }
    }
    return false;
}

// Queues a batch at the end of pending_ and returns the id that removeOutbox takes. The row is
// inserted first because its id becomes the batch's.
int64_t LocalCache::appendOutbox(const std::vector<Write>& writes, const std::optional<std::string>& owner)
{
    PendingBatch batch;
    batch.writes = writes;
    batch.owner = owner;
    if (db_ && carriesUncachedFields(writes)) {
        // Kept in memory only: such a batch waits no longer than this run.
        batch.id = -nextMemoryOutboxId_++;
    } else if (db_) {
        Json list = Json::array();
        for (const auto& w : writes) {
            list.push_back(encodeWrite(w));
        }
        auto insert = db_->prepare("INSERT INTO outbox (writes, owner) VALUES (?, ?)");
        insert.bind(1, list.dump());
        if (owner) {
            insert.bind(2, *owner);
        } else {
            insert.bindNull(2);
        }
        insert.step();
        batch.id = db_->lastInsertRowId();
    } else {
        batch.id = nextMemoryOutboxId_++;
    }
    pending_.push_back(std::move(batch));
    return pending_.back().id;
}

int64_t LocalCache::appendRelay(const OutboxRelay& relay, const std::optional<std::string>& owner)
{
    PendingBatch batch;
    batch.relay = relay;
    batch.owner = owner;
    if (db_) {
        // The writes column may not be NULL, so a relay stores an empty list, which openOutbox
        // decodes to no writes.
        auto insert = db_->prepare("INSERT INTO outbox (writes, owner, relay) VALUES ('[]', ?, ?)");
        if (owner) {
            insert.bind(1, *owner);
        } else {
            insert.bindNull(1);
        }
        // openOutbox reads these two keys back by name; an entry lacking either is skipped there.
        insert.bind(2, Json{{"kind", relay.kind}, {"payload", relay.payload}}.dump());
        insert.step();
        batch.id = db_->lastInsertRowId();
    } else {
        batch.id = nextMemoryOutboxId_++;
    }
    pending_.push_back(std::move(batch));
    return pending_.back().id;
}

// Removes the batch from memory and table alike; an id that is not there changes nothing.
void LocalCache::removeOutbox(int64_t id)
{
    std::erase_if(pending_, [&](const PendingBatch& b) { return b.id == id; });
    if (db_) {
        auto remove = db_->prepare("DELETE FROM outbox WHERE id = ?");
        remove.bind(1, id);
        remove.step();
    }
}

std::size_t LocalCache::adoptOutbox(const std::string& owner)
{
    // Counted before the owners are filled in, since afterwards none would be left to count. With
    // the owners none, "u1" and none, adopting for "u2" returns 2 and leaves the "u1" batch alone.
    const auto ownerless =
        std::count_if(pending_.begin(), pending_.end(), [](const PendingBatch& batch) { return !batch.owner; });
    if (ownerless == 0) {
        return 0;
    }
    if (db_) {
        auto update = db_->prepare("UPDATE outbox SET owner = ? WHERE owner IS NULL");
        update.bind(1, owner);
        update.step();
    }
    for (auto& batch : pending_) {
        if (!batch.owner) {
            batch.owner = owner;
        }
    }
    return static_cast<std::size_t>(ownerless);
}

// The outbox is left in place, so queued writes outlast the documents.
void LocalCache::clearDocuments()
{
    mirrors_.clear();
    knownMissing_.clear();
    // The marks go with the documents: a query still marked as synced would be answered from a
    // table that no longer holds its results.
    syncedQueries_.clear();
    if (db_) {
        db_->exec("DELETE FROM documents");
        db_->exec("DELETE FROM synced_queries");
    }
}

} // namespace merovin::firestore
