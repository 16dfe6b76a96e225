#pragma once

#include "platform/firebase/documents/document.h"
#include "platform/json/field_path.h"
#include "platform/sqlite/sqlite_database.h"
#include "tools/sandbox/core/statement_cache.h"
#include "tools/sandbox/search/member_search_index.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace merovin::sandbox {

// A stored document, keyed by its path below the documents root ("members/m1").
struct StoredDocument {
    std::string path;
    firestore::Map fields;
    firestore::Timestamp createTime;
    firestore::Timestamp updateTime;
};

// The kind of value that a range condition or an ordered read of the field indexes covers.
enum class IndexBand { numbers, timestamps };

// A condition on one field that the field indexes answer, named by its canonical path ("userId",
// "customFields.isEmployeePass"): the field holds one of `oneOf` (strings), or, without `oneOf`, a value of
// `band` within the inclusive bounds (`min` and `max` for numbers, `earliest` and `latest` for timestamps), or,
// with `outsideBand`, a value of another kind.
struct FieldCondition {
    std::string field;
    std::optional<std::vector<std::string>> oneOf;
    std::optional<double> min;
    std::optional<double> max;
    IndexBand band = IndexBand::numbers;
    std::optional<firestore::Timestamp> earliest = std::nullopt;
    std::optional<firestore::Timestamp> latest = std::nullopt;
    bool outsideBand = false;
};

// What SQL narrows a collection's rows to before the query matcher sees them: every condition holds. Every
// value is a bound parameter.
struct CandidateFilter {
    std::vector<FieldCondition> conditions;
};

// The documents table and, as single-field indexes, one row per field of each document at any depth (strings,
// numbers and timestamps by value, other values by type only), so that the rows of a large collection that one
// field's value selects are found without a scan.
// Every call throws SqliteError when the database fails.
class DocumentStore {
public:
    explicit DocumentStore(SqliteDatabase& db);
    DocumentStore(const DocumentStore&) = delete;
    DocumentStore& operator=(const DocumentStore&) = delete;

    std::optional<StoredDocument> get(const std::string& path);
    // Throws DocumentServiceError INVALID_ARGUMENT for fields the document rules refuse (refusedFieldsProblem).
    // `stored`: the fields the store holds for the path now, when the caller has read them; only the index rows
    // of the fields that differ are then rewritten.
    void put(const StoredDocument& document, const firestore::Map* stored = nullptr);
    void remove(const std::string& path);

    // The documents directly in the collection at `collectionPath`, narrowed by `filter`, by path.
    std::vector<StoredDocument> candidates(const std::string& collectionPath, const CandidateFilter& filter);

    // The rows of `candidates` whose top-level `field` holds a value of `band`, in the order of that value and
    // then of the path (both descending or both ascending), starting after `after`, at most `limit` of them.
    struct OrderKey {
        firestore::Value value;
        std::string path;
    };
    std::vector<StoredDocument> candidatesInOrder(const std::string& collectionPath, const CandidateFilter& filter,
                                                  const std::string& field, bool descending,
                                                  const std::optional<OrderKey>& after, int limit,
                                                  IndexBand band = IndexBand::numbers);
    // The rows of `candidates` that have `field` with a value outside `band`. (Rows without the field have no
    // place in an order by it.)
    std::vector<StoredDocument> candidatesOutsideBand(const std::string& collectionPath, const CandidateFilter& filter,
                                                      const std::string& field, IndexBand band = IndexBand::numbers);
    // The band an ordered read by `field` streams: the band of the filter's range on it, else timestamps when the
    // collection holds the field as timestamps and never as numbers, else numbers.
    IndexBand orderBandOf(const std::string& collectionPath, const CandidateFilter& filter, const std::string& field);

    // A number that changes whenever a document directly in the collection is written or removed, through any
    // connection (0 before the first).
    std::int64_t collectionVersion(const std::string& collectionPath);
    // A number that grows whenever any document is written or removed, through any connection.
    std::int64_t storeVersion();

    // The ids of the collections directly below a document path ("" for the root).
    std::vector<std::string> collectionIds(const std::string& parentPath);

    SqliteDatabase& database() { return db_; }
    // The members' search index, kept by put and remove.
    MemberSearchIndex& memberSearch() { return memberSearch_; }

private:
    struct Order;
    std::vector<StoredDocument> select(const std::string& collectionPath, const CandidateFilter& filter,
                                       const Order* order);
    // `version`: the collection's collectionVersion, which the count is remembered for.
    std::int64_t countUpTo(const std::string& collectionPath, const FieldCondition& condition, std::int64_t cap,
                           std::int64_t version);
    void indexFields(const StoredDocument& document);
    void indexField(const std::string& path, const std::string& collection, const firestore::FieldPath& field,
                    const firestore::Value& value);
    // Removes the index rows of the top-level field `name` and of every field below it.
    void removeFieldRows(const std::string& path, const std::string& name);
    void reindexChangedFields(const StoredDocument& document, const firestore::Map& stored);

    SqliteDatabase& db_;
    StatementCache statements_;
    MemberSearchIndex memberSearch_;
    std::unordered_map<std::string, std::pair<std::int64_t, std::int64_t>> counts_; // version and count, by query
};

std::string parentCollectionPath(const std::string& documentPath);
std::int64_t toNanos(const firestore::Timestamp& timestamp);
firestore::Timestamp fromNanos(std::int64_t nanos);

} // namespace merovin::sandbox
