#include "tools/sandbox/search/member_search_index.h"

#include "tools/sandbox/search/member_search.h"
#include "tools/sandbox/search/plain_json.h"

#include <cmath>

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
    // Members by a number of their own, so that the words and facets name them in few bytes.
    db_.exec(R"(
CREATE TABLE IF NOT EXISTS member_search_rows(
  id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, rank INTEGER NOT NULL, k1, k2, account TEXT);
CREATE INDEX IF NOT EXISTS member_search_rows_by_account ON member_search_rows(account);
CREATE TABLE IF NOT EXISTS member_search_words(id INTEGER NOT NULL, word BLOB NOT NULL, PRIMARY KEY(id, word))
  WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS member_search_words_by_word ON member_search_words(word, id);
CREATE TABLE IF NOT EXISTS member_search_facets(
  id INTEGER NOT NULL, attribute TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(id, attribute, value))
  WITHOUT ROWID;
)");
}

bool MemberSearchIndex::indexes(const std::string& path)
{
    return path.size() > 8 && path.compare(0, 8, "members/") == 0 && path.find('/', 8) == std::string::npos;
}

void MemberSearchIndex::remove(const std::string& path)
{
    auto findLease = statements_.prepare("SELECT id FROM member_search_rows WHERE path = ?");
    SqliteStatement& find = *findLease;
    find.bind(1, std::string_view(path));
    if (!find.step()) {
        return;
    }
    const std::int64_t id = find.columnInt(0);
    for (const char* sql :
         {"DELETE FROM member_search_words WHERE id = ?", "DELETE FROM member_search_facets WHERE id = ?",
          "DELETE FROM member_search_rows WHERE id = ?"}) {
        statements_.prepare(sql)->bind(1, id).run();
    }
}

void MemberSearchIndex::clear()
{
    db_.exec("DELETE FROM member_search_rows; DELETE FROM member_search_words; DELETE FROM member_search_facets;");
}

void MemberSearchIndex::write(const std::string& path, const firestore::Map& fields)
{
    remove(path);
    std::int64_t id = 0;
    {
        auto rowLease = statements_.prepare(
            "INSERT INTO member_search_rows(path, rank, k1, k2, account) VALUES(?, ?, ?, ?, ?) RETURNING id");
        SqliteStatement& row = *rowLease;
        row.bind(1, std::string_view(path));
        bindOrderKey(row, fields.find("created"));
        const firestore::Value* account = fields.find("userId");
        if (account != nullptr && account->isString()) {
            row.bind(5, std::string_view(account->asString()));
        } else {
            row.bindNull(5);
        }
        row.step();
        id = row.columnInt(0);
        while (row.step()) {
        }
    }
    const Json record = toPlainJson(fields);
    auto wordLease = statements_.prepare("INSERT OR IGNORE INTO member_search_words(id, word) VALUES(?, ?)");
    SqliteStatement& word = *wordLease;
    for (const QString& text : recordWords(record)) {
        word.bind(1, id).bindBlob(2, text.toUtf8()).run();
        word.reset();
    }
    auto facetLease =
        statements_.prepare("INSERT OR IGNORE INTO member_search_facets(id, attribute, value) VALUES(?, ?, ?)");
    SqliteStatement& facet = *facetLease;
    for (const auto& [attribute, value] : record.items()) {
        for (const QString& text : facetValues(value)) {
            facet.bind(1, id).bind(2, std::string_view(attribute)).bind(3, text).run();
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
               "EXISTS (SELECT 1 FROM member_search_facets f WHERE f.id = r.id AND f.attribute = ? AND f.value = ?)";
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

    // The query word with the fewest index rows drives the read; the others are looked up per member. Counting
    // stops at a cap that grows until some word stays below it, so a rare word is found cheaply beside common ones.
    int driver = -1;
    std::vector<std::pair<QByteArray, QByteArray>> ranges;
    for (const QString& word : queryWords) {
        ranges.push_back(prefixRange(word));
    }
    for (std::int64_t cap = 64; !ranges.empty() && driver < 0; cap *= 8) {
        std::int64_t fewest = cap;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            auto countLease = statements_.prepare(
                "SELECT count(*) FROM (SELECT 1 FROM member_search_words WHERE word >= ? AND word < ? LIMIT ?)");
            SqliteStatement& count = *countLease;
            count.bindBlob(1, ranges[i].first).bindBlob(2, ranges[i].second).bind(3, fewest);
            count.step();
            const std::int64_t rows = count.columnInt(0);
            if (rows < fewest) {
                fewest = rows;
                driver = int(i);
            }
        }
        if (driver < 0 && cap >= (std::int64_t(1) << 24)) {
            driver = 0;
        }
    }
    std::string sql = "SELECT r.path, r.rank FROM ";
    if (driver >= 0) {
        sql += "(SELECT DISTINCT id FROM member_search_words WHERE word >= ? AND word < ?) h "
               "CROSS JOIN member_search_rows r ON r.id = h.id WHERE";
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
            sql += " AND EXISTS (SELECT 1 FROM member_search_words t WHERE t.id = r.id AND t.word >= ? AND "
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
