#pragma once

#include "platform/firebase/documents/document.h"
#include "platform/json/json_fwd.h"
#include "platform/sqlite/sqlite_database.h"
#include "tools/sandbox/core/statement_cache.h"

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace merovin::sandbox {

// The search index of the `members` collection, kept by every write of a member: each member's words (for
// prefix matches), the facet values of its top-level attributes, its account and its order key (its
// `created`, newest first, then its id). Answers a query with the matching paths in order without reading
// the members themselves. Every call throws SqliteError when the database fails.
class MemberSearchIndex {
public:
    explicit MemberSearchIndex(SqliteDatabase& db);
    MemberSearchIndex(const MemberSearchIndex&) = delete;
    MemberSearchIndex& operator=(const MemberSearchIndex&) = delete;

    // Whether documents at this path are indexed (those directly in `members`).
    static bool indexes(const std::string& path);
    // Within the caller's write transaction.
    void write(const std::string& path, const firestore::Map& fields);
    void remove(const std::string& path);
    void clear();

    // When a page is read in order rather than from its matches sorted, and how its total is counted.
    struct Limits {
        // A query whose rarest word has at least this many index rows (or that has none) is read in order.
        std::int64_t orderedFrom = 4096;
        // The members of the accounts read in order to count a page read in order: all of them when there are
        // no more, else the total is estimated from them.
        std::int64_t countedRows = 4000;
    };
    struct Page {
        std::vector<std::string> paths; // those of the page, in the search's order
        std::int64_t total = 0;
        bool exhaustive = true; // false when `total` is an estimate
    };

    // The members of `accounts` whose words start with each query word and which every facet filter holds for,
    // in the search's order: the `limit` paths after the first `offset`, and how many match; none when the
    // index cannot answer the filters exactly (an attribute below the top level, an order key of a type it does
    // not keep), which leaves the query to a scan.
    std::optional<Page> page(const std::vector<std::string>& accounts, const QStringList& queryWords,
                             const Json& facetFilters, std::int64_t offset, std::int64_t limit, Limits limits);
    std::optional<Page> page(const std::vector<std::string>& accounts, const QStringList& queryWords,
                             const Json& facetFilters, std::int64_t offset, std::int64_t limit)
    {
        return page(accounts, queryWords, facetFilters, offset, limit, Limits());
    }

private:
    SqliteDatabase& db_;
    StatementCache statements_;
};

} // namespace merovin::sandbox
