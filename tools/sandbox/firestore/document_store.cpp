#include "tools/sandbox/firestore/document_store.h"

#include "platform/firebase/firestore/wire_format.h"
#include "platform/json/json.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/firestore/document_service_error.h"
#include "tools/sandbox/firestore/stored_value_rules.h"

#include <cmath>
#include <limits>

namespace merovin::sandbox {

namespace {

// Raised when the indexes change shape; older data folders are indexed again on open.
constexpr int kSchemaVersion = 3;
// Rows counted at most when choosing the condition that drives a read.
constexpr std::int64_t kCountCap = 50000;
// Counts remembered at most (all are forgotten when full).
constexpr std::size_t kMaxCountsKept = 4096;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

StoredDocument readRow(SqliteStatement& row)
{
    StoredDocument document;
    document.path = row.columnText(0);
    document.fields = firestore::decodeFields(Json::parse(row.columnText(1)));
    document.createTime = fromNanos(row.columnInt(2));
    document.updateTime = fromNanos(row.columnInt(3));
    return document;
}

// The index value of a field that is neither text, a number nor a timestamp: it tells only that the field is
// there.
const QByteArray kOtherValue("\0", 1);
// Timestamps index as blobs that begin with 1 (timestampKey): all of them lie between these two.
const QByteArray kTimestampsStart("\1", 1);
const QByteArray kTimestampsEnd("\2", 1);

// A leading 1, then the seconds with the sign bit flipped and the nanoseconds, big-endian: blobs compare byte by
// byte, so these sort by time, above kOtherValue.
QByteArray timestampKey(const firestore::Timestamp& timestamp)
{
    QByteArray key(13, '\0');
    key[0] = '\1';
    const auto seconds = static_cast<std::uint64_t>(timestamp.seconds) ^ (std::uint64_t{1} << 63);
    for (int i = 0; i < 8; ++i) {
        key[1 + i] = static_cast<char>((seconds >> (56 - 8 * i)) & 0xff);
    }
    const auto nanos = static_cast<std::uint32_t>(timestamp.nanos);
    for (int i = 0; i < 4; ++i) {
        key[9 + i] = static_cast<char>((nanos >> (24 - 8 * i)) & 0xff);
    }
    return key;
}

// The index value of `value`: strings as text, numbers as numbers, timestamps by timestampKey, the rest as
// kOtherValue.
void bindIndexValue(SqliteStatement& statement, int index, const firestore::Value& value)
{
    if (value.isString()) {
        statement.bind(index, std::string_view(value.asString()));
    } else if (value.isInteger()) {
        statement.bind(index, value.asInteger());
    } else if (value.isDouble() && !std::isnan(value.asDouble())) {
        statement.bind(index, value.asDouble());
    } else if (value.isTimestamp()) {
        statement.bindBlob(index, timestampKey(value.asTimestamp()));
    } else {
        statement.bindBlob(index, kOtherValue);
    }
}

// "<column> IN (?, ...)", "<column> BETWEEN ? AND ?" or the band's complement; bindCondition binds its values in
// the same order.
std::string valueCondition(const char* column, const FieldCondition& condition)
{
    std::string sql = column;
    if (condition.oneOf) {
        sql += " IN (";
        for (std::size_t i = 0; i < condition.oneOf->size(); ++i) {
            sql += i ? ",?" : "?";
        }
        return sql + ")";
    }
    if (condition.outsideBand) {
        return condition.band == IndexBand::numbers ? sql + " >= ?" : "NOT (" + sql + " BETWEEN ? AND ?)";
    }
    return sql + " BETWEEN ? AND ?";
}

// SQLite sorts numbers below text and text below blobs, so numeric bounds (even infinite ones) keep text and
// the blobs out, ">= ''" keeps every number out, and the timestamps' blobs lie between their own bounds.
void bindCondition(SqliteStatement& statement, int& index, const FieldCondition& condition)
{
    if (condition.oneOf) {
        for (const std::string& value : *condition.oneOf) {
            statement.bind(index++, std::string_view(value));
        }
        return;
    }
    if (condition.band == IndexBand::timestamps) {
        const bool whole = condition.outsideBand;
        statement.bindBlob(index++,
                           !whole && condition.earliest ? timestampKey(*condition.earliest) : kTimestampsStart);
        statement.bindBlob(index++, !whole && condition.latest ? timestampKey(*condition.latest) : kTimestampsEnd);
        return;
    }
    if (condition.outsideBand) {
        statement.bind(index++, std::string_view(""));
        return;
    }
    statement.bind(index++, condition.min.value_or(-kInfinity));
    statement.bind(index++, condition.max.value_or(kInfinity));
}

bool isRangeIn(const FieldCondition& condition, const std::string& field, IndexBand band)
{
    return condition.field == field && !condition.oneOf && !condition.outsideBand && condition.band == band;
}

// Every value of `band` the field may hold, narrowed by the filter's ranges on it in that band.
FieldCondition bandOf(const std::string& field, const CandidateFilter& filter, IndexBand band)
{
    FieldCondition values{field, std::nullopt, std::nullopt, std::nullopt, band};
    for (const FieldCondition& condition : filter.conditions) {
        if (!isRangeIn(condition, field, band)) {
            continue;
        }
        if (condition.min) {
            values.min = values.min ? std::max(*values.min, *condition.min) : *condition.min;
        }
        if (condition.max) {
            values.max = values.max ? std::min(*values.max, *condition.max) : *condition.max;
        }
        if (condition.earliest) {
            values.earliest = values.earliest ? std::max(*values.earliest, *condition.earliest) : *condition.earliest;
        }
        if (condition.latest) {
            values.latest = values.latest ? std::min(*values.latest, *condition.latest) : *condition.latest;
        }
    }
    return values;
}

// The field and, when it is a map, every field below it, with their canonical paths.
void collectFields(const firestore::FieldPath& field, const firestore::Value& value,
                   std::vector<std::pair<std::string, const firestore::Value*>>& out)
{
    out.emplace_back(field.canonical(), &value);
    if (!value.isMap()) {
        return;
    }
    for (const auto& [name, child] : value.asMap()) {
        collectFields(field.child(name), child, out);
    }
}

} // namespace

struct DocumentStore::Order {
    std::string field;
    IndexBand band = IndexBand::numbers;
    bool descending = false;
    const std::optional<OrderKey>* after = nullptr;
    int limit = 0;
};

std::string parentCollectionPath(const std::string& documentPath)
{
    const auto slash = documentPath.rfind('/');
    return slash == std::string::npos ? std::string() : documentPath.substr(0, slash);
}

std::int64_t toNanos(const firestore::Timestamp& timestamp)
{
    return timestamp.seconds * 1'000'000'000LL + timestamp.nanos;
}

firestore::Timestamp fromNanos(std::int64_t nanos)
{
    std::int64_t seconds = nanos / 1'000'000'000LL;
    std::int64_t rest = nanos % 1'000'000'000LL;
    if (rest < 0) {
        rest += 1'000'000'000LL;
        --seconds;
    }
    return {seconds, static_cast<std::int32_t>(rest)};
}

DocumentStore::DocumentStore(SqliteDatabase& db) : db_(db), statements_(db), memberSearch_(db)
{
    db_.exec(R"(
CREATE TABLE IF NOT EXISTS documents(
  path TEXT PRIMARY KEY, collection TEXT NOT NULL, fields TEXT NOT NULL, create_ns INTEGER NOT NULL,
  update_ns INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS documents_by_collection ON documents(collection, path);
CREATE TABLE IF NOT EXISTS field_index(
  path TEXT NOT NULL, field TEXT NOT NULL, collection TEXT NOT NULL, value NOT NULL, PRIMARY KEY(path, field))
  WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS field_index_by_value ON field_index(collection, field, value, path);
CREATE TABLE IF NOT EXISTS collection_versions(collection TEXT PRIMARY KEY, version INTEGER NOT NULL) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS documents_inserted AFTER INSERT ON documents BEGIN
  INSERT INTO collection_versions VALUES(NEW.collection, 1)
    ON CONFLICT(collection) DO UPDATE SET version = version + 1;
END;
CREATE TRIGGER IF NOT EXISTS documents_updated AFTER UPDATE ON documents BEGIN
  INSERT INTO collection_versions VALUES(NEW.collection, 1)
    ON CONFLICT(collection) DO UPDATE SET version = version + 1;
  INSERT INTO collection_versions VALUES(OLD.collection, 1)
    ON CONFLICT(collection) DO UPDATE SET version = version + 1;
END;
CREATE TRIGGER IF NOT EXISTS documents_deleted AFTER DELETE ON documents BEGIN
  INSERT INTO collection_versions VALUES(OLD.collection, 1)
    ON CONFLICT(collection) DO UPDATE SET version = version + 1;
END;
)");
    auto version = db_.prepare("PRAGMA user_version");
    version.step();
    const std::int64_t stored = version.columnInt(0);
    if (stored >= kSchemaVersion) {
        return;
    }
    SqliteTransaction transaction(db_);
    // Nested fields and timestamps by value came with version 3.
    db_.exec("DELETE FROM field_index");
    auto rows = db_.prepare("SELECT path, fields, create_ns, update_ns FROM documents");
    while (rows.step()) {
        indexFields(readRow(rows));
    }
    if (stored < 2) {
        // The members' search index came with version 2.
        memberSearch_.clear();
        auto members =
            db_.prepare("SELECT path, fields, create_ns, update_ns FROM documents WHERE collection = 'members'");
        while (members.step()) {
            const StoredDocument document = readRow(members);
            memberSearch_.write(document.path, document.fields);
        }
    }
    db_.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    transaction.commit();
}

std::optional<StoredDocument> DocumentStore::get(const std::string& path)
{
    auto rowLease = statements_.prepare("SELECT path, fields, create_ns, update_ns FROM documents WHERE path = ?");
    SqliteStatement& row = *rowLease;
    row.bind(1, std::string_view(path));
    if (!row.step()) {
        return std::nullopt;
    }
    return readRow(row);
}

void DocumentStore::indexFields(const StoredDocument& document)
{
    const std::string collection = parentCollectionPath(document.path);
    std::vector<std::pair<std::string, const firestore::Value*>> fields;
    for (const auto& [name, value] : document.fields) {
        collectFields(firestore::FieldPath({name}), value, fields);
    }
    auto insertLease =
        statements_.prepare("INSERT INTO field_index(path, field, collection, value) VALUES(?, ?, ?, ?)");
    SqliteStatement& insert = *insertLease;
    for (const auto& [field, value] : fields) {
        insert.bind(1, std::string_view(document.path)).bind(2, std::string_view(field)).bind(3, collection);
        bindIndexValue(insert, 4, *value);
        insert.run();
        insert.reset();
    }
}

void DocumentStore::removeFieldRows(const std::string& path, const std::string& name)
{
    // The fields below one continue its path with a "." (and "/" follows "." in ASCII).
    const std::string field = firestore::FieldPath({name}).canonical();
    auto removeLease =
        statements_.prepare("DELETE FROM field_index WHERE path = ? AND (field = ? OR (field > ? AND field < ?))");
    removeLease->bind(1, std::string_view(path)).bind(2, field).bind(3, field + ".").bind(4, field + "/").run();
}

void DocumentStore::reindexChangedFields(const StoredDocument& document, const firestore::Map& stored)
{
    for (const auto& [field, value] : stored) {
        if (document.fields.find(field) == nullptr) {
            removeFieldRows(document.path, field);
        }
    }
    StoredDocument changed{document.path, {}, document.createTime, document.updateTime};
    for (const auto& [field, value] : document.fields) {
        const firestore::Value* before = stored.find(field);
        if (before == nullptr || !(*before == value)) {
            changed.fields.set(field, value);
            removeFieldRows(document.path, field);
        }
    }
    indexFields(changed);
}

void DocumentStore::put(const StoredDocument& document, const firestore::Map* stored)
{
    // Every write path ends here: what the document rules refuse is never stored, so every stored row reads.
    if (const auto problem = refusedFieldsProblem(document.fields)) {
        throw DocumentServiceError::invalidArgument(*problem);
    }
    SqliteTransaction transaction(db_);
    statements_
        .prepare("INSERT OR REPLACE INTO documents(path, collection, fields, create_ns, update_ns) "
                 "VALUES(?, ?, ?, ?, ?)")
        ->bind(1, std::string_view(document.path))
        .bind(2, parentCollectionPath(document.path))
        .bind(3, toText(firestore::encodeFields(document.fields)))
        .bind(4, toNanos(document.createTime))
        .bind(5, toNanos(document.updateTime))
        .run();
    if (stored) {
        reindexChangedFields(document, *stored);
    } else {
        statements_.prepare("DELETE FROM field_index WHERE path = ?")->bind(1, std::string_view(document.path)).run();
        indexFields(document);
    }
    if (MemberSearchIndex::indexes(document.path)) {
        memberSearch_.write(document.path, document.fields);
    }
    transaction.commit();
}

void DocumentStore::remove(const std::string& path)
{
    SqliteTransaction transaction(db_);
    statements_.prepare("DELETE FROM documents WHERE path = ?")->bind(1, std::string_view(path)).run();
    statements_.prepare("DELETE FROM field_index WHERE path = ?")->bind(1, std::string_view(path)).run();
    if (MemberSearchIndex::indexes(path)) {
        memberSearch_.remove(path);
    }
    transaction.commit();
}

std::int64_t DocumentStore::countUpTo(const std::string& collectionPath, const FieldCondition& condition,
                                      std::int64_t cap, std::int64_t version)
{
    // The same count is asked for again and again while the collection stays as it is. (A count only steers
    // the plan, never which rows answer.)
    std::string key;
    const auto part = [&key](const std::string& text) { key += std::to_string(text.size()) + ':' + text; };
    part(collectionPath);
    part(condition.field);
    part(std::to_string(cap));
    part(condition.outsideBand ? "o" : "v");
    part(condition.band == IndexBand::timestamps ? "t" : "n");
    part(condition.min ? std::to_string(*condition.min) : "-");
    part(condition.max ? std::to_string(*condition.max) : "-");
    part(condition.earliest ? std::to_string(toNanos(*condition.earliest)) : "-");
    part(condition.latest ? std::to_string(toNanos(*condition.latest)) : "-");
    if (condition.oneOf) {
        for (const std::string& value : *condition.oneOf) {
            part(value);
        }
    }
    const auto known = counts_.find(key);
    if (known != counts_.end() && known->second.first == version) {
        return known->second.second;
    }
    auto countLease =
        statements_.prepare("SELECT count(*) FROM (SELECT 1 FROM field_index WHERE collection = ? AND field = ? AND " +
                            valueCondition("value", condition) + " LIMIT ?)");
    SqliteStatement& count = *countLease;
    int index = 1;
    count.bind(index++, std::string_view(collectionPath));
    count.bind(index++, std::string_view(condition.field));
    bindCondition(count, index, condition);
    count.bind(index, cap);
    count.step();
    const std::int64_t counted = count.columnInt(0);
    if (counts_.size() >= kMaxCountsKept) {
        counts_.clear();
    }
    counts_[key] = {version, counted};
    return counted;
}

std::vector<StoredDocument> DocumentStore::select(const std::string& collectionPath, const CandidateFilter& filter,
                                                  const Order* order)
{
    // An ordered read streams its field's index, which gives the order and stops at the limit after about
    // limit * (rows in that index / rows the driver selects) rows, unless reading the driver's rows and sorting
    // them (their count) is cheaper: a driver of n rows is worth it when the index holds more than n * n / limit
    // rows, counted only that far (a write to the collection forgets every count).
    const std::int64_t version = collectionVersion(collectionPath);
    const FieldCondition ordered = order ? bandOf(order->field, filter, order->band) : FieldCondition{};
    const auto beatsOrder = [&](std::int64_t rows) {
        if (!order) {
            return true;
        }
        const std::int64_t needed = rows * rows / std::max(order->limit, 1) + 1;
        return needed <= kCountCap && countUpTo(collectionPath, ordered, needed, version) >= needed;
    };
    // Otherwise the condition with the fewest index rows drives the read; the others are looked up per row.
    // Counting stops at a cap that grows until some condition stays below it, so a selective condition is found
    // cheaply next to broad ones.
    const FieldCondition* driver = order ? &ordered : nullptr;
    for (std::int64_t cap = 64; !filter.conditions.empty(); cap *= 8) {
        const FieldCondition* fewest = nullptr;
        std::int64_t fewestCount = std::min(cap, kCountCap);
        for (const FieldCondition& condition : filter.conditions) {
            const std::int64_t count = countUpTo(collectionPath, condition, fewestCount, version);
            if (count < fewestCount) {
                fewest = &condition;
                fewestCount = count;
            }
        }
        if (fewest) {
            driver = beatsOrder(fewestCount) ? fewest : driver;
            break;
        }
        if (!beatsOrder(cap) || cap >= kCountCap) {
            driver = driver ? driver : &filter.conditions.front();
            break;
        }
    }

    std::string sql = "SELECT d.path, d.fields, d.create_ns, d.update_ns FROM ";
    if (driver) {
        sql += "field_index v CROSS JOIN documents d";
        if (order && driver != &ordered) {
            sql += " CROSS JOIN field_index o";
        }
        sql += " WHERE v.collection = ? AND v.field = ? AND " + valueCondition("v.value", *driver) +
               " AND d.path = v.path";
    } else {
        sql += "documents d WHERE d.collection = ?";
    }
    const char* orderColumn = driver == &ordered ? "v" : "o";
    if (order && driver != &ordered) {
        sql += " AND o.path = d.path AND o.field = ? AND " + valueCondition("o.value", ordered);
    }
    for (const FieldCondition& condition : filter.conditions) {
        if (&condition != driver) {
            sql += " AND EXISTS (SELECT 1 FROM field_index w WHERE w.path = d.path AND w.field = ? AND " +
                   valueCondition("w.value", condition) + ")";
        }
    }
    if (order) {
        const std::string column = orderColumn;
        const char* direction = order->descending ? " DESC" : " ASC";
        if (*order->after) {
            sql += " AND (" + column + ".value, " + column + ".path) " + (order->descending ? "<" : ">") + " (?, ?)";
        }
        sql += " ORDER BY " + column + ".value" + direction + ", " + column + ".path" + direction + " LIMIT ?";
    } else {
        sql += " ORDER BY d.path";
    }

    auto rowLease = statements_.prepare(sql);
    SqliteStatement& row = *rowLease;
    int index = 1;
    if (driver) {
        row.bind(index++, std::string_view(collectionPath));
        row.bind(index++, std::string_view(driver->field));
        bindCondition(row, index, *driver);
    } else {
        row.bind(index++, std::string_view(collectionPath));
    }
    if (order && driver != &ordered) {
        row.bind(index++, std::string_view(ordered.field));
        bindCondition(row, index, ordered);
    }
    for (const FieldCondition& condition : filter.conditions) {
        if (&condition != driver) {
            row.bind(index++, std::string_view(condition.field));
            bindCondition(row, index, condition);
        }
    }
    if (order) {
        if (*order->after) {
            bindIndexValue(row, index++, (*order->after)->value);
            row.bind(index++, std::string_view((*order->after)->path));
        }
        row.bind(index++, order->limit);
    }
    std::vector<StoredDocument> documents;
    while (row.step()) {
        documents.push_back(readRow(row));
    }
    return documents;
}

std::vector<StoredDocument> DocumentStore::candidates(const std::string& collectionPath, const CandidateFilter& filter)
{
    return select(collectionPath, filter, nullptr);
}

std::vector<StoredDocument> DocumentStore::candidatesInOrder(const std::string& collectionPath,
                                                             const CandidateFilter& filter, const std::string& field,
                                                             bool descending, const std::optional<OrderKey>& after,
                                                             int limit, IndexBand band)
{
    const Order order{field, band, descending, &after, limit};
    return select(collectionPath, filter, &order);
}

std::vector<StoredDocument> DocumentStore::candidatesOutsideBand(const std::string& collectionPath,
                                                                 const CandidateFilter& filter,
                                                                 const std::string& field, IndexBand band)
{
    for (const FieldCondition& condition : filter.conditions) {
        if (isRangeIn(condition, field, band)) {
            return {}; // every candidate holds a value of the band there
        }
    }
    CandidateFilter outside = filter;
    outside.conditions.push_back(
        {field, std::nullopt, std::nullopt, std::nullopt, band, std::nullopt, std::nullopt, true});
    return select(collectionPath, outside, nullptr);
}

IndexBand DocumentStore::orderBandOf(const std::string& collectionPath, const CandidateFilter& filter,
                                     const std::string& field)
{
    for (const FieldCondition& condition : filter.conditions) {
        if (condition.field == field && !condition.oneOf && !condition.outsideBand) {
            return condition.band;
        }
    }
    const std::int64_t version = collectionVersion(collectionPath);
    const FieldCondition timestamps{field, std::nullopt, std::nullopt, std::nullopt, IndexBand::timestamps};
    const FieldCondition numbers{field, std::nullopt, std::nullopt, std::nullopt, IndexBand::numbers};
    if (countUpTo(collectionPath, timestamps, 1, version) > 0 && countUpTo(collectionPath, numbers, 1, version) == 0) {
        return IndexBand::timestamps;
    }
    return IndexBand::numbers;
}

std::int64_t DocumentStore::collectionVersion(const std::string& collectionPath)
{
    auto rowLease = statements_.prepare("SELECT version FROM collection_versions WHERE collection = ?");
    SqliteStatement& row = *rowLease;
    row.bind(1, std::string_view(collectionPath));
    return row.step() ? row.columnInt(0) : 0;
}

std::int64_t DocumentStore::storeVersion()
{
    auto rowLease = statements_.prepare("SELECT coalesce(sum(version), 0) FROM collection_versions");
    SqliteStatement& row = *rowLease;
    return row.step() ? row.columnInt(0) : 0;
}

std::vector<std::string> DocumentStore::collectionIds(const std::string& parentPath)
{
    // Collections below the parent: rows whose collection path is parent + "/" + one id (or one id at the root).
    const std::string prefix = parentPath.empty() ? std::string() : parentPath + "/";
    // substr and length count characters, not bytes, so both sides measure the prefix the same way.
    auto rowLease =
        statements_.prepare("SELECT DISTINCT collection FROM documents WHERE substr(collection, 1, length(?1)) = ?1 "
                            "ORDER BY collection");
    SqliteStatement& row = *rowLease;
    row.bind(1, std::string_view(prefix));
    std::vector<std::string> ids;
    while (row.step()) {
        const std::string rest = row.columnText(0).substr(prefix.size());
        if (!rest.empty() && rest.find('/') == std::string::npos) {
            ids.push_back(rest);
        }
    }
    return ids;
}

} // namespace merovin::sandbox
