#pragma once

#include "platform/firebase/firestore/document.h"
#include "tools/sandbox/core/sqlite_database.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace merovin::sandbox {

// A stored document, keyed by its path below the documents root ("members/m1").
struct StoredDocument {
    std::string path;
    firestore::Map fields;
    firestore::Timestamp createTime;
    firestore::Timestamp updateTime;
};

// What SQL narrows a collection's rows to before the query matcher sees them. Each set field is one
// more condition on an indexed column; every value is a bound parameter.
struct CandidateFilter {
    std::optional<std::vector<std::string>> userIds;
    std::optional<std::vector<std::string>> passIds;
    std::optional<std::vector<std::string>> memberIds;
    std::optional<double> scanTimeMin; // inclusive
    std::optional<double> scanTimeMax; // inclusive
};

// The documents table. `userId`, `passId`, `memberId` (strings) and `scanTime` (a number) of each
// document are kept in indexed columns, so that one account's rows of a large collection are found
// without a scan.
class DocumentStore {
public:
    explicit DocumentStore(SqliteDatabase& db);

    std::optional<StoredDocument> get(const std::string& path);
    void put(const StoredDocument& document);
    void remove(const std::string& path);

    // The documents directly in the collection at `collectionPath`, narrowed by `filter`, by path.
    std::vector<StoredDocument> candidates(const std::string& collectionPath, const CandidateFilter& filter);
    // The rows of `candidates` whose scanTime is a number, in scanTime order and then by path (both
    // descending or both ascending), starting after `after` (scanTime, path), at most `limit` of them.
    struct ScanTimeKey {
        double scanTime = 0;
        std::string path;
    };
    std::vector<StoredDocument> candidatesByScanTime(const std::string& collectionPath, const CandidateFilter& filter,
                                                     bool descending, const std::optional<ScanTimeKey>& after,
                                                     int limit);
    // The rows of `candidates` whose scanTime is missing or not a number.
    std::vector<StoredDocument> candidatesWithoutScanTime(const std::string& collectionPath,
                                                          const CandidateFilter& filter);

    // The ids of the collections directly below a document path ("" for the root).
    std::vector<std::string> collectionIds(const std::string& parentPath);

    SqliteDatabase& database() { return m_db; }

private:
    std::vector<StoredDocument> select(const std::string& collectionPath, const CandidateFilter& filter,
                                       const std::string& extraCondition,
                                       const std::function<void(SqliteStatement&, int&)>& bindExtra,
                                       const std::string& tail);
    SqliteDatabase& m_db;
};

std::string parentCollectionPath(const std::string& documentPath);
std::int64_t toNanos(const firestore::Timestamp& timestamp);
firestore::Timestamp fromNanos(std::int64_t nanos);

} // namespace merovin::sandbox
