#pragma once

#include "platform/firebase/firestore/document.h"
#include "platform/json/json.h"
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

    // The paths of the members of `accounts` whose words start with each query word and which every facet
    // filter holds for, in the search's order; none when the index cannot answer the filters exactly (an
    // attribute below the top level, an order key of a type it does not keep), which leaves the query to a scan.
    std::optional<std::vector<std::string>> matches(const std::vector<std::string>& accounts,
                                                    const QStringList& queryWords, const Json& facetFilters);

private:
    SqliteDatabase& db_;
    StatementCache statements_;
};

} // namespace merovin::sandbox
