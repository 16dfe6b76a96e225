/*
 * Checks the member search index against a plain scan of the stored members, which serves as the
 * reference. Both read one store filled by seed(), so a difference in hits or order points to the
 * index. Pages are fetched two at a time under several limits and joined before comparing, since
 * the limits may change how a page is found but not what it holds. A second test empties the index
 * tables and expects reopening the store to fill them again.
 */
#include "tools/sandbox/auth/token_issuer.h"
#include "tools/sandbox/core/sandbox_clock.h"
#include "tools/sandbox/firestore/caller_resolver.h"
#include "tools/sandbox/firestore/document_store.h"
#include "tools/sandbox/search/member_search.h"
#include "tools/sandbox/search/member_search_index.h"
#include "tools/sandbox/search/search_service.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin::sandbox {
namespace {

using firestore::Map;
using firestore::Timestamp;
using firestore::Value;

// Members of two accounts with every kind of attribute the search reads: nested texts, identifiers, lists,
// numbers and booleans as facets, accents and capitals, and `created` of several types or none.
void seed(DocumentStore& store)
{
    const Timestamp at = Timestamp::fromMillis(1'700'000'000'000);
    // Writes straight into the store with equal create and update times, so the order of results
    // rests on `created` and the ids.
    const auto put = [&](const std::string& id, Map fields) {
        store.put(StoredDocument{"members/" + id, std::move(fields), at, at});
    };
    put("a1", Map{{"userId", "acct"}, {"templateId", "t1"}, {"name", "Ana Horvat"}, {"created", 300}});
    put("a2", Map{{"userId", "acct"}, {"templateId", "t2"}, {"name", "Anabela Ćorić"}, {"created", 300}});
    put("a3", Map{{"userId", "acct"},
                  {"templateId", "t1"},
                  {"name", "Ivo"},
                  {"email", "ivo.anić@example.test"},
                  {"created", 100.5}});
    put("a4", Map{{"userId", "acct"},
                  {"templateId", "t3"},
                  {"name", "Marko"},
                  {"customFields", Map{{"city", "Split"}, {"memberId", "ana"}}},
                  {"tags", std::vector<Value>{Value("vip"), Value("ANA")}},
                  {"created", Timestamp::fromMillis(5)}});
    put("a5", Map{{"userId", "acct"}, {"templateId", "t1"}, {"name", "Ana Marić"}, {"age", 42}, {"active", true}});
    put("a6", Map{{"userId", "acct"}, {"name", "Ana"}, {"created", "2026-01-01"}});
    put("a7", Map{{"userId", "acct"}, {"name", "Zora-Ana"}, {"created", Value()}});
    put("b1", Map{{"userId", "other"}, {"templateId", "t1"}, {"name", "Ana Other"}, {"created", 900}});
    // From here on the index has to follow changes: a member is added and removed again, a2 gets a
    // longer name and a later `created`, and a pass that also contains "Ana" must stay out of
    // member results.
    put("gone", Map{{"userId", "acct"}, {"name", "Ana Gone"}, {"created", 1}});
    store.remove("members/gone");
    put("a2", Map{{"userId", "acct"}, {"templateId", "t2"}, {"name", "Anabela Ćorić-Babić"}, {"created", 301}});
    store.put(StoredDocument{"passes/p1", Map{{"userId", "acct"}, {"name", "Ana pass"}}, at, at});
}

TEST(MemberSearchIndex, AnswersEveryQueryAsTheScanOfEveryMemberDoes)
{
    // Declared before the database, so that it is destroyed after it and the file is closed before
    // the folder goes.
    QTemporaryDir folder;
    SqliteDatabase db(folder.path() + QStringLiteral("/t.sqlite"));
    DocumentStore store(db);
    seed(store);
    SandboxClock clock(1'700'000'000'000);
    TokenIssuer tokens("key", QStringLiteral("p"), clock);
    CallerResolver callers(store, tokens);
    SearchService search(store, callers, {}, {});

    struct Case {
        std::vector<std::string> accounts;
        const char* query;
        Json facets;
    };
    // A null JSON value stands for a search without facet filters, unlike the empty lists among
    // the cases.
    const Json none;
    // The words cover prefixes, several words, accents and a nested text; "other" holds an Ana
    // too, so a search for "acct" alone would show a leak between accounts. The facets cover a
    // bare string, a negated value, alternatives in an inner list, an empty inner list, numbers
    // and booleans as text, a missing value, a missing colon and stray spaces.
    const Case cases[] = {
        {{"acct"}, "", none},
        {{"acct"}, "ana", none},
        {{"acct"}, "AN", none},
        {{"acct"}, "ana hor", none},
        {{"acct"}, "ćor", none},
        {{"acct"}, "babić", none},
        {{"acct"}, "anić", none},
        {{"acct"}, "split", none},
        {{"acct"}, "t1", none}, // identifiers are not searched
        {{"acct"}, "nothing", none},
        {{"acct", "other"}, "ana", none},
        {{"nobody"}, "ana", none},
        {{"acct"}, "ana", "templateId:t1"},
        {{"acct"}, "ana", Json::array({"templateId:-t1"})},
        {{"acct"}, "", Json::array({Json::array({"templateId:t1", "templateId:t2"})})},
        {{"acct"}, "", Json::array({Json::array()})},
        {{"acct"}, "", Json::array({"tags:vip"})},
        {{"acct"}, "", Json::array({"age:42", "active:true"})},
        {{"acct"}, "", Json::array({"customFields:"})},
        {{"acct"}, "", Json::array({"nocolon"})},
        {{"acct"}, "ana", Json::array({" templateId :t1"})},
        {{"acct"}, "", Json::array({"customFields.city:Split"})}, // left to the scan
    };
    // Pages of two, from the matches sorted, read in order and counted over every member, and read in order
    // and counted over the first three members.
    const MemberSearchIndex::Limits sorted{1 << 30, 4000};
    // orderedFrom drops to 1 here, so matches are read in order from the first on; 4000 counted
    // rows are far more than the seed holds, so totals stay exact.
    const MemberSearchIndex::Limits inOrder{1, 4000};
    const MemberSearchIndex::Limits estimated{1, 3};
    for (const Case& c : cases) {
        const QStringList words = searchWords(QString::fromUtf8(c.query));
        const std::vector<std::string> scanned = search.scan(c.accounts, words, c.facets);
        for (const MemberSearchIndex::Limits& limits : {sorted, inOrder, estimated}) {
            const std::string name = std::string(c.query) + " " + c.facets.dump() + " " +
                                     std::to_string(limits.orderedFrom) + "/" + std::to_string(limits.countedRows);
            std::vector<std::string> paged;
            // The `<=` asks for a page even at the end: with 4 matches the offsets are 0, 2 and 4,
            // the last being empty. With no matches the body still runs once, at offset 0.
            for (std::int64_t offset = 0; offset <= std::int64_t(scanned.size()); offset += 2) {
                const auto page = store.memberSearch().page(c.accounts, words, c.facets, offset, 2, limits);
                if (!page) {
                    // The index may decline a query by returning nothing, but here just for facets
                    // with a dotted path such as customFields.city; for other facets a missing
                    // page fails the test.
                    EXPECT_NE(c.facets.dump().find('.'), std::string::npos) << name;
                    break;
                }
                paged.insert(paged.end(), page->paths.begin(), page->paths.end());
                // A page with hits has at least them and those before; one past the last holds no more.
                if (page->paths.empty()) {
                    EXPECT_LE(page->total, offset) << name;
                } else {
                    EXPECT_GE(page->total, offset + std::int64_t(page->paths.size())) << name;
                }
                if (page->exhaustive) {
                    EXPECT_EQ(page->total, std::int64_t(scanned.size())) << name;
                } else {
                    // A total may be an estimate only where the count was limited to three rows;
                    // under the other limits each page must be exhaustive.
                    EXPECT_EQ(limits.countedRows, estimated.countedRows) << name;
                }
            }
            // Declined queries leave `paged` empty and are left out of the comparison. For the
            // rest, order counts as well as content.
            if (c.facets.dump().find('.') == std::string::npos) {
                EXPECT_EQ(paged, scanned) << name;
            }
        }
    }
    // What the fixture shows: newest first, ties by id, the missing `created` last.
    const std::vector<std::string> all = search.scan({"acct"}, {}, none);
    // The `created` of a6 is a text, which Firestore's value order ranks above timestamps and
    // numbers, so it leads when sorted downwards. a5 has no `created` and comes after a7, whose
    // value is null.
    EXPECT_EQ(all.front(), "members/a6");
    EXPECT_EQ(all.back(), "members/a5");
}

TEST(MemberSearchIndex, AnOlderDataFolderIsIndexedOnOpen)
{
    QTemporaryDir folder;
    {
        // The inner scope closes this connection before the same file is opened again below.
        SqliteDatabase db(folder.path() + QStringLiteral("/t.sqlite"));
        DocumentStore store(db);
        seed(store);
        // Empties both index tables but keeps the members themselves, and sets SQLite's
        // user_version back to 1, by which an opening store can tell that the folder predates the
        // index.
        db.exec("DELETE FROM member_search_rows; DELETE FROM member_search_words; PRAGMA user_version = 1");
    }
    SqliteDatabase db(folder.path() + QStringLiteral("/t.sqlite"));
    DocumentStore store(db);
    const auto found = store.memberSearch().page({"acct"}, searchWords(QStringLiteral("ana")), Json(), 0, 20);
    ASSERT_TRUE(found);
    // Six of the seven members of "acct" match: a1, a2, a5, a6 and a7 by name and a4 by its tag
    // "ANA". The address of a3 has "anić", which does not begin with "ana".
    EXPECT_EQ(found->paths.size(), 6U);
    EXPECT_EQ(found->total, 6);
}

} // namespace
} // namespace merovin::sandbox
