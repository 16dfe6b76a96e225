/*
 * Keeps a search index of members in three SQLite tables and answers paged queries from it by
 * composing SQL. A write replaces a member's row, words and facets, which are tied together by the
 * row's numeric id. A query first checks whether the index can answer it at all, then estimates
 * how rare its words are, and reads either from the matches of the rarest word or down the rows in
 * order. SQL text and bound values are built separately, so the question marks and the binds must
 * change together.
 */
#include "tools/sandbox/search/member_search_index.h"

#include "platform/json/json.h"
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
    // For "an" the range runs from the bytes of "an" up to, but not including, "an" plus 0xFF:
    // "an" and "anna" fall inside, "ao" outside. Words are stored and bound as blobs, which SQLite
    // compares byte by byte.
    const QByteArray low = prefix.toUtf8();
    return {low, low + QByteArray(1, char(0xFF))};
}

// Binds parameters 2 to 4 of the row insert: the rank, then the two parts of the key. Rows sort by
// rank first, so in descending order a timestamp comes before any number, whatever their values.
void bindOrderKey(SqliteStatement& statement, const firestore::Value* created)
{
    // Ranks and keys as the value order compares them: null, booleans, numbers, timestamps, texts.
    int rank = kUnorderedRank;
    // Both parts start as null, so a branch binds only what its type has: 100 seconds and 5
    // nanoseconds give rank 3 with keys 100 and 5, while a text leaves the second part null.
    statement.bindNull(3).bindNull(4);
    if (created == nullptr) {
        rank = kMissingRank;
    } else if (created->isNull()) {
        rank = 0;
    } else if (created->isBoolean()) {
        rank = 1;
        statement.bind(3, std::int64_t(created->asBool() ? 1 : 0));
    } else if (created->isInteger()) {
        // Integers and doubles share a rank because SQLite compares them by numeric value. The key
        // columns declare no type, so a number is kept as it was bound.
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

// Existing tables and their rows are kept. The index member_search_rows_in_order has the columns
// and directions of the ORDER BY in page(), which lets SQLite walk one account's rows without
// sorting them; change the two together.
MemberSearchIndex::MemberSearchIndex(SqliteDatabase& db) : db_(db), statements_(db)
{
    // Members by a number of their own, so that the words and facets name them in few bytes.
    db_.exec(R"(
CREATE TABLE IF NOT EXISTS member_search_rows(
  id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, rank INTEGER NOT NULL, k1, k2, account TEXT);
CREATE INDEX IF NOT EXISTS member_search_rows_by_account ON member_search_rows(account);
CREATE INDEX IF NOT EXISTS member_search_rows_in_order ON member_search_rows(
  account, rank DESC, k1 DESC, k2 DESC, path ASC);
CREATE TABLE IF NOT EXISTS member_search_words(id INTEGER NOT NULL, word BLOB NOT NULL, PRIMARY KEY(id, word))
  WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS member_search_words_by_word ON member_search_words(word, id);
CREATE TABLE IF NOT EXISTS member_search_facets(
  id INTEGER NOT NULL, attribute TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(id, attribute, value))
  WITHOUT ROWID;
)");
}

// The prefix "members/" is 8 characters long: "members/a" is indexed, "members/" has no id, and
// "members/a/notes/b" has a further slash and lies deeper.
bool MemberSearchIndex::indexes(const std::string& path)
{
    return path.size() > 8 && path.compare(0, 8, "members/") == 0 && path.find('/', 8) == std::string::npos;
}

// Does nothing for a path that has no row. The id is looked up first because words and facets know
// the member only by it. All three tables must be cleared: SQLite may give a freed id to a later
// row, which would then inherit the words and facets left behind.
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
    // The path is unique, so the insert below would fail on an earlier row; removing first also
    // drops words and facets the member no longer has.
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
            // A null account is in no IN list, so a member without a text userId is never found by
            // page().
            row.bindNull(5);
        }
        row.step();
        id = row.columnInt(0);
        // Runs the insert to its end after its one returned row, so that it is not left pending
        // while the words and facets are written.
        while (row.step()) {
        }
    }
    const Json record = toPlainJson(fields);
    auto wordLease = statements_.prepare("INSERT OR IGNORE INTO member_search_words(id, word) VALUES(?, ?)");
    SqliteStatement& word = *wordLease;
    // A word that occurs twice in a member meets the primary key (id, word) and is ignored the
    // second time.
    for (const QString& text : recordWords(record)) {
        word.bind(1, id).bindBlob(2, text.toUtf8()).run();
        word.reset();
    }
    auto facetLease =
        statements_.prepare("INSERT OR IGNORE INTO member_search_facets(id, attribute, value) VALUES(?, ?, ?)");
    SqliteStatement& facet = *facetLease;
    // Facets are kept for top-level attributes only, one row for each text of a list; page()
    // relies on this when it turns down dotted names.
    for (const auto& [attribute, value] : record.items()) {
        for (const QString& text : facetValues(value)) {
            facet.bind(1, id).bind(2, std::string_view(attribute)).bind(3, text).run();
            facet.reset();
        }
    }
}

std::optional<MemberSearchIndex::Page> MemberSearchIndex::page(const std::vector<std::string>& accounts,
                                                               const QStringList& queryWords, const Json& facetFilters,
                                                               std::int64_t offset, std::int64_t limit, Limits limits)
{
    // An empty IN list could match nobody: the answer is no paths and an exact total of 0, not a
    // fallback to the scan.
    if (accounts.empty()) {
        return Page{};
    }
    // The facet filters as SQL over the facet rows, their values bound in order.
    std::vector<QString> facetValuesBound;
    std::string facetSql;
    bool exact = true;
    // Turns one filter into a condition and queues its attribute and value for binding.
    // [["a:x","a:y"],"b:-z"] becomes (EXISTS OR EXISTS) AND NOT EXISTS, with a, x, a, y, b, z
    // bound in that order.
    const auto one = [&](const Json& filter) -> std::string {
        const std::optional<FacetFilter> facet = parseFacetFilter(filter);
        if (!facet) {
            return "0";
        }
        // The 0 is only a placeholder here: clearing `exact` makes the whole query return none
        // once the filters are read.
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
                // The parentheses keep the alternatives together, as AND binds tighter than OR in
                // SQL. An empty inner list has no alternative that could hold, so it matches
                // nothing, while an empty outer list adds no condition.
                facetSql += " AND (" + (any.empty() ? std::string("0") : any) + ")";
            } else {
                facetSql += " AND " + one(member);
            }
        }
    }
    if (!exact) {
        return std::nullopt;
    }
    std::string accountsSql = "r.account IN (";
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        accountsSql += i ? ",?" : "?";
    }
    accountsSql += ")";
    const auto bindAccounts = [&accounts](SqliteStatement& statement, int& index) {
        for (const std::string& account : accounts) {
            statement.bind(index++, std::string_view(account));
        }
    };
    {
        // Looks at all members of the accounts, not just the matching ones: a single row with an
        // unordered key sends every query over these accounts to the scan.
        auto unorderedLease =
            statements_.prepare("SELECT 1 FROM member_search_rows r WHERE " + accountsSql + " AND r.rank = ? LIMIT 1");
        SqliteStatement& unordered = *unorderedLease;
        int index = 1;
        bindAccounts(unordered, index);
        unordered.bind(index, std::int64_t(kUnorderedRank));
        if (unordered.step()) {
            return std::nullopt;
        }
    }

    // The query word with the fewest index rows drives the read; the others are looked up per member. Counting
    // stops at a cap that grows until some word stays below it, so a rare word is found cheaply beside common ones.
    int driver = -1;
    std::int64_t driverRows = 0;
    std::vector<std::pair<QByteArray, QByteArray>> ranges;
    for (const QString& word : queryWords) {
        ranges.push_back(prefixRange(word));
    }
    // Suppose two words have 10000 and 90 rows. At cap 64 both counts reach the cap and no driver
    // is chosen; at 512 the second counts 90 and becomes the driver, while the first was read for
    // only 512 rows. The loop ends once a cap of at least orderedFrom finds no word below it.
    for (std::int64_t cap = 64; !ranges.empty() && driver < 0; cap *= 8) {
        std::int64_t fewest = cap;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            auto countLease = statements_.prepare(
                "SELECT count(*) FROM (SELECT 1 FROM member_search_words WHERE word >= ? AND word < ? LIMIT ?)");
            SqliteStatement& count = *countLease;
            // The limit is the fewest rows so far, so a later word is counted only as far as
            // needed to tell whether it is rarer.
            count.bindBlob(1, ranges[i].first).bindBlob(2, ranges[i].second).bind(3, fewest);
            count.step();
            const std::int64_t rows = count.columnInt(0);
            if (rows < fewest) {
                fewest = rows;
                driver = int(i);
            }
        }
        driverRows = fewest;
        if (driver < 0 && cap >= limits.orderedFrom) {
            break;
        }
    }
    // Common words (or none) are read in the search's order, which stops at the page's end; rare ones from
    // their matches, sorted.
    const bool inOrder = driver < 0 || driverRows >= limits.orderedFrom;
    if (inOrder) {
        // The ordered read has no driving word, so every query word must return to the EXISTS
        // conditions; leaving the driver set would drop its word from the search.
        driver = -1;
    }
    std::string wordsSql;
    for (int i = 0; i < queryWords.size(); ++i) {
        if (i != driver) {
            wordsSql += " AND EXISTS (SELECT 1 FROM member_search_words t WHERE t.id = r.id AND t.word >= ? AND "
                        "t.word < ?)";
        }
    }
    // Binds the word ranges and then the facets, as wordsSql and facetSql are joined in each
    // statement. It skips the driver just as the loop above does, and moves `index` past what it
    // bound.
    const auto bindFilters = [&](SqliteStatement& statement, int& index) {
        for (int i = 0; i < queryWords.size(); ++i) {
            if (i != driver) {
                statement.bindBlob(index, ranges[i].first).bindBlob(index + 1, ranges[i].second);
                index += 2;
            }
        }
        for (const QString& value : facetValuesBound) {
            statement.bind(index++, value);
        }
    };
    const char* const order = " ORDER BY r.rank DESC, r.k1 DESC, r.k2 DESC, r.path ASC";

    Page page;
    if (!inOrder) {
        // DISTINCT is needed because one member can have several words with the prefix, such as
        // "ann" and "anna". CROSS JOIN makes SQLite keep the word matches as the outer loop.
        const std::string sql = "SELECT r.path FROM (SELECT DISTINCT id FROM member_search_words WHERE word >= ? AND "
                                "word < ?) h CROSS JOIN member_search_rows r ON r.id = h.id WHERE " +
                                accountsSql + wordsSql + facetSql + order;
        auto rowLease = statements_.prepare(sql);
        SqliteStatement& row = *rowLease;
        row.bindBlob(1, ranges[driver].first).bindBlob(2, ranges[driver].second);
        int index = 3;
        bindAccounts(row, index);
        bindFilters(row, index);
        while (row.step()) {
            // Every match is stepped through, so the total is exact even past the page.
            // Subtracting the offset, rather than adding the limit to it, cannot overflow when the
            // offset is the largest 64-bit number.
            if (page.total >= offset && page.total - offset < limit) {
                page.paths.push_back(row.columnText(0));
            }
            ++page.total;
        }
        return page;
    }

    {
        auto rowLease = statements_.prepare("SELECT r.path FROM member_search_rows r WHERE " + accountsSql + wordsSql +
                                            facetSql + order + " LIMIT ? OFFSET ?");
        SqliteStatement& row = *rowLease;
        int index = 1;
        bindAccounts(row, index);
        bindFilters(row, index);
        row.bind(index, limit);
        row.bind(index + 1, offset);
        while (row.step()) {
            page.paths.push_back(row.columnText(0));
        }
    }
    // The total: counted over the accounts' members when they are few, else estimated from the share of the
    // first of them that match.
    std::int64_t members = 0;
    {
        auto countLease = statements_.prepare("SELECT count(*) FROM member_search_rows r WHERE " + accountsSql);
        SqliteStatement& count = *countLease;
        int index = 1;
        bindAccounts(count, index);
        count.step();
        members = count.columnInt(0);
    }
    std::string condition = "1" + wordsSql + facetSql;
    // The conditions stand in the select list so that rows that fail them are still counted as
    // read. They therefore come before the accounts in the text, and are bound before them.
    auto sampleLease = statements_.prepare("SELECT count(*), total(hit) FROM (SELECT (" + condition +
                                           ") AS hit FROM member_search_rows r WHERE " + accountsSql + " LIMIT ?)");
    SqliteStatement& sample = *sampleLease;
    int index = 1;
    bindFilters(sample, index);
    bindAccounts(sample, index);
    sample.bind(index, limits.countedRows);
    sample.step();
    const std::int64_t read = sample.columnInt(0);
    // total() yields a floating-point number, 0.0 when there are no rows, where sum() would yield
    // null.
    const auto hits = static_cast<std::int64_t>(std::stod(sample.columnText(1)));
    page.exhaustive = read >= members;
    // Adding half of `read` rounds to the nearest: 1001 hits in 4000 rows read of 10000 members
    // are 2502.5, given as 2503.
    page.total = page.exhaustive || read == 0 ? hits : (hits * members + read / 2) / read;
    // What the page read proves: a short page from the start or with hits ends the matches, a full one has at
    // least those before it, and an empty one past the start says there are no more than the offset.
    const auto shown = static_cast<std::int64_t>(page.paths.size());
    // With offset 40 and limit 20, 7 paths prove a total of 47, whatever the estimate said. A
    // limit of 0 shows nothing and proves nothing, so at offset 0 the counted or estimated total
    // stands.
    if (shown < limit && (shown > 0 || offset == 0)) {
        page.total = offset + shown;
        page.exhaustive = true;
    } else if (shown > 0) {
        page.total = std::max<std::int64_t>(page.total, offset + shown);
    } else if (offset > 0) {
        page.total = std::min<std::int64_t>(page.total, offset);
    }
    return page;
}

} // namespace merovin::sandbox
