#include "tools/sandbox/firestore/document_store.h"

#include "platform/firebase/firestore/wire_format.h"

#include <cmath>

namespace merovin::sandbox {

namespace {

std::optional<std::string> stringField(const firestore::Map& fields, const char* name)
{
    const firestore::Value* value = fields.find(name);
    return value && value->isString() ? std::optional<std::string>(value->asString()) : std::nullopt;
}

StoredDocument readRow(SqliteStatement& row)
{
    StoredDocument document;
    document.path = row.columnText(0);
    document.fields = firestore::decodeFields(Json::parse(row.columnText(1)));
    document.createTime = fromNanos(row.columnInt(2));
    document.updateTime = fromNanos(row.columnInt(3));
    return document;
}

void appendIn(std::string& sql, const char* column, std::size_t count)
{
    sql += " AND ";
    sql += column;
    sql += " IN (";
    for (std::size_t i = 0; i < count; ++i) {
        sql += i ? ",?" : "?";
    }
    sql += ")";
}

} // namespace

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

DocumentStore::DocumentStore(SqliteDatabase& db) : m_db(db)
{
    m_db.exec(R"(
CREATE TABLE IF NOT EXISTS documents(
  path TEXT PRIMARY KEY, collection TEXT NOT NULL, user_id TEXT, pass_id TEXT, member_id TEXT, scan_time NUMERIC,
  fields TEXT NOT NULL, create_ns INTEGER NOT NULL, update_ns INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS documents_by_account ON documents(collection, user_id, path);
CREATE INDEX IF NOT EXISTS documents_by_account_time ON documents(collection, user_id, scan_time, path);
CREATE INDEX IF NOT EXISTS documents_by_member_only ON documents(collection, member_id);
CREATE INDEX IF NOT EXISTS documents_by_pass ON documents(collection, user_id, pass_id, scan_time);
CREATE INDEX IF NOT EXISTS documents_by_member ON documents(collection, user_id, member_id, scan_time);
)");
}

std::optional<StoredDocument> DocumentStore::get(const std::string& path)
{
    auto row = m_db.prepare("SELECT path, fields, create_ns, update_ns FROM documents WHERE path = ?");
    row.bind(1, std::string_view(path));
    if (!row.step()) {
        return std::nullopt;
    }
    return readRow(row);
}

void DocumentStore::put(const StoredDocument& document)
{
    auto statement = m_db.prepare(
        "INSERT OR REPLACE INTO documents(path, collection, user_id, pass_id, member_id, scan_time, fields, "
        "create_ns, update_ns) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    statement.bind(1, std::string_view(document.path))
        .bind(2, parentCollectionPath(document.path))
        .bind(3, stringField(document.fields, "userId"))
        .bind(4, stringField(document.fields, "passId"))
        .bind(5, stringField(document.fields, "memberId"));
    const firestore::Value* scanTime = document.fields.find("scanTime");
    if (scanTime && scanTime->isInteger()) {
        statement.bind(6, scanTime->asInteger());
    } else if (scanTime && scanTime->isDouble() && std::isfinite(scanTime->asDouble())) {
        statement.bind(6, scanTime->asDouble());
    } else {
        statement.bindNull(6);
    }
    statement.bind(7, toText(firestore::encodeFields(document.fields)))
        .bind(8, toNanos(document.createTime))
        .bind(9, toNanos(document.updateTime))
        .run();
}

void DocumentStore::remove(const std::string& path)
{
    m_db.prepare("DELETE FROM documents WHERE path = ?").bind(1, std::string_view(path)).run();
}

std::vector<StoredDocument> DocumentStore::select(const std::string& collectionPath, const CandidateFilter& filter,
                                                  const std::string& extraCondition,
                                                  const std::function<void(SqliteStatement&, int&)>& bindExtra,
                                                  const std::string& tail)
{
    std::string sql = "SELECT path, fields, create_ns, update_ns FROM documents WHERE collection = ?";
    if (filter.userIds)
        appendIn(sql, "user_id", filter.userIds->size());
    if (filter.passIds)
        appendIn(sql, "pass_id", filter.passIds->size());
    if (filter.memberIds)
        appendIn(sql, "member_id", filter.memberIds->size());
    if (filter.scanTimeMin)
        sql += " AND scan_time >= ?";
    if (filter.scanTimeMax)
        sql += " AND scan_time <= ?";
    sql += extraCondition;
    sql += tail;
    auto row = m_db.prepare(sql);
    int index = 1;
    row.bind(index++, std::string_view(collectionPath));
    for (const auto* values : {&filter.userIds, &filter.passIds, &filter.memberIds}) {
        if (*values) {
            for (const std::string& value : **values) {
                row.bind(index++, std::string_view(value));
            }
        }
    }
    if (filter.scanTimeMin)
        row.bind(index++, *filter.scanTimeMin);
    if (filter.scanTimeMax)
        row.bind(index++, *filter.scanTimeMax);
    if (bindExtra)
        bindExtra(row, index);
    std::vector<StoredDocument> documents;
    while (row.step()) {
        documents.push_back(readRow(row));
    }
    return documents;
}

std::vector<StoredDocument> DocumentStore::candidates(const std::string& collectionPath, const CandidateFilter& filter)
{
    return select(collectionPath, filter, {}, {}, " ORDER BY path");
}

std::vector<StoredDocument> DocumentStore::candidatesByScanTime(const std::string& collectionPath,
                                                                const CandidateFilter& filter, bool descending,
                                                                const std::optional<ScanTimeKey>& after, int limit)
{
    std::string condition = " AND scan_time IS NOT NULL";
    if (after) {
        condition += descending ? " AND (scan_time < ? OR (scan_time = ? AND path < ?))"
                                : " AND (scan_time > ? OR (scan_time = ? AND path > ?))";
    }
    const std::string tail =
        descending ? " ORDER BY scan_time DESC, path DESC LIMIT ?" : " ORDER BY scan_time ASC, path ASC LIMIT ?";
    return select(
        collectionPath, filter, condition,
        [&](SqliteStatement& row, int& index) {
            if (after) {
                row.bind(index++, after->scanTime);
                row.bind(index++, after->scanTime);
                row.bind(index++, std::string_view(after->path));
            }
            row.bind(index++, limit);
        },
        tail);
}

std::vector<StoredDocument> DocumentStore::candidatesWithoutScanTime(const std::string& collectionPath,
                                                                     const CandidateFilter& filter)
{
    return select(collectionPath, filter, " AND scan_time IS NULL", {}, " ORDER BY path");
}

std::vector<std::string> DocumentStore::collectionIds(const std::string& parentPath)
{
    // Collections below the parent: rows whose collection path is parent + "/" + one id (or one id at the root).
    const std::string prefix = parentPath.empty() ? std::string() : parentPath + "/";
    // substr and length count characters, not bytes, so both sides measure the prefix the same way.
    auto row = m_db.prepare("SELECT DISTINCT collection FROM documents WHERE substr(collection, 1, length(?1)) = ?1 "
                            "ORDER BY collection");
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
