#include "tools/sandbox/search/member_search_index.h"

#include "tools/sandbox/search/member_search.h"
#include "tools/sandbox/search/plain_json.h"

#include <cmath>
#include <limits>

namespace merovin::sandbox {

namespace {

// The rank of an order key the index cannot compare; a query that meets one is left to the scan.
constexpr int kUnorderedRank = 99;
// A missing `created` sorts after every present one.
constexpr int kMissingRank = -1;

// The bounds of the words that start with `prefix`: UTF-8 bytes, and no UTF-8 text holds the byte 0xFF.
std::pair<QByteArray, QByteArray> prefixRange(const QString& prefix)
{
    const QByteArray low = prefix.toUtf8();
    return {low, low + QByteArray(1, char(0xFF))};
}

void bindOrderKey(SqliteStatement& statement, const firestore::Value* created)
{
    // Ranks and keys as the value order compares them: null, booleans, numbers, timestamps, texts.
    int rank = kUnorderedRank;
    statement.bindNull(3).bindNull(4);
    if (created == nullptr) {
        rank = kMissingRank;
    } else if (created->isNull()) {
        rank = 0;
    } else if (created->isBoolean()) {
        rank = 1;
        statement.bind(3, std::int64_t(created->asBool() ? 1 : 0));
    } else if (created->isInteger()) {
        rank = 2;
        statement.bind(3, created->asInteger());
    } else if (created->isDouble() && !std::isnan(created->asDouble())) {
        rank = 2;
        statement.bind(3, created->asDouble());
    } else if (created->isTimestamp()) {
        rank = 3;
        statement.bind(3, created->asTimestamp().seconds).bind(4, std::int64_t(created->asTimestamp().nanos));
    } else if (created->isString()) {
        rank = 4;
        statement.bind(3, std::string_view(created->asString()));
    }
    statement.bind(2, std::int64_t(rank));
}

} // namespace

MemberSearchIndex::MemberSearchIndex(SqliteDatabase& db) : db_(db), statements_(db)
{
    db_.exec(R"(
CREATE TABLE IF NOT EXISTS member_search_rows(
  path TEXT PRIMARY KEY, rank INTEGER NOT NULL, k1, k2, account TEXT) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS member_search_rows_by_account ON member_search_rows(account, rank, k1, k2, path);
CREATE TABLE IF NOT EXISTS member_search_words(path TEXT NOT NULL, word BLOB NOT NULL, PRIMARY KEY(path, word))
  WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS member_search_words_by_word ON member_search_words(word, path);
CREATE TABLE IF NOT EXISTS member_search_facets(
  path TEXT NOT NULL, attribute TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(path, attribute, value))
  WITHOUT ROWID;
)");
}

bool MemberSearchIndex::indexes(const std::string& path)
{
    return path.size() > 8 && path.compare(0, 8, "members/") == 0 && path.find('/', 8) == std::string::npos;
}

void MemberSearchIndex::remove(const std::string& path)
{
    for (const char* sql :
         {"DELETE FROM member_search_rows WHERE path = ?", "DELETE FROM member_search_words WHERE path = ?",
          "DELETE FROM member_search_facets WHERE path = ?"}) {
        statements_.prepare(sql)->bind(1, std::string_view(path)).run();
    }
}

void MemberSearchIndex::clear()
{
    db_.exec("DELETE FROM member_search_rows; DELETE FROM member_search_words; DELETE FROM member_search_facets;");
}

void MemberSearchIndex::write(const std::string& path, const firestore::Map& fields)
{
    remove(path);
    {
        auto rowLease =
            statements_.prepare("INSERT INTO member_search_rows(path, rank, k1, k2, account) VALUES(?, ?, ?, ?, ?)");
        SqliteStatement& row = *rowLease;
        row.bind(1, std::string_view(path));
        bindOrderKey(row, fields.find("created"));
        const firestore::Value* account = fields.find("userId");
        if (account != nullptr && account->isString()) {
            row.bind(5, std::string_view(account->asString()));
        } else {
            row.bindNull(5);
        }
        row.run();
    }
    const Json record = toPlainJson(fields);
    auto wordLease = statements_.prepare("INSERT OR IGNORE INTO member_search_words(path, word) VALUES(?, ?)");
    SqliteStatement& word = *wordLease;
    for (const QString& text : recordWords(record)) {
        word.bind(1, std::string_view(path)).bindBlob(2, text.toUtf8()).run();
        word.reset();
    }
    auto facetLease =
        statements_.prepare("INSERT OR IGNORE INTO member_search_facets(path, attribute, value) VALUES(?, ?, ?)");
    SqliteStatement& facet = *facetLease;
    for (const auto& [attribute, value] : record.items()) {
        for (const QString& text : facetValues(value)) {
            facet.bind(1, std::string_view(path)).bind(2, std::string_view(attribute)).bind(3, text).run();
            facet.reset();
        }
    }
}

std::optional<std::vector<std::string>> MemberSearchIndex::matches(const std::vector<std::string>& accounts,
                                                                   const QStringList& queryWords,
                                                                   const Json& facetFilters)
{
    if (accounts.empty()) {
        return std::vector<std::string>{};
    }
    // The facet filters as SQL over the facet rows, their values bound in order.
    std::vector<QString> facetValuesBound;
    std::string facetSql;
    bool exact = true;
    const auto one = [&](const Json& filter) -> std::string {
        const std::optional<FacetFilter> facet = parseFacetFilter(filter);
        if (!facet) {
            return "0";
        }
        if (facet->attribute.contains(QLatin1Char('.'))) {
            exact = false;
            return "0";
        }
        facetValuesBound.push_back(facet->attribute);
        facetValuesBound.push_back(facet->value);
        return std::string(facet->negated ? "NOT " : "") +
               "EXISTS (SELECT 1 FROM member_search_facets f WHERE f.path = r.path AND f.attribute = ? AND f.value = ?)";
    };
    if (facetFilters.is_string()) {
        facetSql += " AND " + one(facetFilters);
    } else if (facetFilters.is_array()) {
        for (const Json& member : facetFilters) {
            if (member.is_array()) {
                std::string any;
                for (const Json& alternative : member) {
                    any += (any.empty() ? "" : " OR ") + one(alternative);
                }
                facetSql += " AND (" + (any.empty() ? std::string("0") : any) + ")";
            } else {
                facetSql += " AND " + one(member);
            }
        }
    }
    if (!exact) {
        return std::nullopt;
    }

    // The query word with the fewest index rows drives the read; the others are looked up per member.
    int driver = -1;
    std::vector<std::pair<QByteArray, QByteArray>> ranges;
    std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < queryWords.size(); ++i) {
        ranges.push_back(prefixRange(queryWords[i]));
        auto countLease = statements_.prepare(
            "SELECT count(*) FROM (SELECT 1 FROM member_search_words WHERE word >= ? AND word < ? LIMIT ?)");
        SqliteStatement& count = *countLease;
        count.bindBlob(1, ranges.back().first).bindBlob(2, ranges.back().second);
        count.bind(3, fewest == std::numeric_limits<std::int64_t>::max() ? std::int64_t(-1) : fewest);
        count.step();
        const std::int64_t rows = count.columnInt(0);
        if (rows < fewest) {
            fewest = rows;
            driver = i;
        }
    }
    std::string sql = "SELECT r.path, r.rank FROM ";
    if (driver >= 0) {
        sql += "(SELECT DISTINCT path FROM member_search_words WHERE word >= ? AND word < ?) h "
               "CROSS JOIN member_search_rows r ON r.path = h.path WHERE";
    } else {
        sql += "member_search_rows r WHERE";
    }
    sql += " r.account IN (";
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        sql += i ? ",?" : "?";
    }
    sql += ")";
    for (int i = 0; i < queryWords.size(); ++i) {
        if (i != driver) {
            sql += " AND EXISTS (SELECT 1 FROM member_search_words t WHERE t.path = r.path AND t.word >= ? AND "
                   "t.word < ?)";
        }
    }
    sql += facetSql + " ORDER BY r.rank DESC, r.k1 DESC, r.k2 DESC, r.path ASC";

    auto rowLease = statements_.prepare(sql);
    SqliteStatement& row = *rowLease;
    int index = 1;
    if (driver >= 0) {
        row.bindBlob(index, ranges[driver].first).bindBlob(index + 1, ranges[driver].second);
        index += 2;
    }
    for (const std::string& account : accounts) {
        row.bind(index++, std::string_view(account));
    }
    for (int i = 0; i < queryWords.size(); ++i) {
        if (i != driver) {
            row.bindBlob(index, ranges[i].first).bindBlob(index + 1, ranges[i].second);
            index += 2;
        }
    }
    for (const QString& value : facetValuesBound) {
        row.bind(index++, value);
    }
    std::vector<std::string> paths;
    while (row.step()) {
        if (row.columnInt(1) == kUnorderedRank) {
            return std::nullopt;
        }
        paths.push_back(row.columnText(0));
    }
    return paths;
}

} // namespace merovin::sandbox
