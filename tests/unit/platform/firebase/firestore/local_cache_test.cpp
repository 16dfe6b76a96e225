#include "platform/firebase/firestore/local_cache.h"
#include "platform/firebase/firestore/write_builder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace merovin::firestore;

namespace {

const std::string kRoot = "projects/p/databases/(default)/documents";

Document event(const std::string& id, const std::string& user, const std::string& pass)
{
    return Document{kRoot + "/scan_events/" + id, Map{{"userId", user}, {"passId", pass}}, std::nullopt, std::nullopt};
}

std::set<std::string> idsOf(const std::vector<const Document*>& documents)
{
    std::set<std::string> ids;
    for (const auto* d : documents) {
        ids.insert(d->name.substr(d->name.rfind('/') + 1));
    }
    return ids;
}

} // namespace

TEST(LocalCache, NarrowsByEqualitiesOnDiskAndInMemoryAlike)
{
    QTemporaryDir folder;
    {
        LocalCache cache(folder.path());
        cache.storeDocuments({event("e1", "a", "p1"), event("e2", "a", "p2"), event("e3", "b", "p1")});
    }
    LocalCache cache(folder.path());
    const std::vector<std::pair<std::string, std::string>> byUserA = {{"userId", "a"}};
    // Not loaded yet: read from SQLite.
    EXPECT_EQ(idsOf(cache.candidates(kRoot, "scan_events", byUserA)), (std::set<std::string>{"e1", "e2"}));
    EXPECT_EQ(idsOf(cache.candidates(kRoot, "scan_events", {{"userId", "a"}, {"passId", "p2"}})),
              (std::set<std::string>{"e2"}));
    // A field name that is not a plain identifier never reaches the statement: it narrows nothing.
    EXPECT_EQ(cache.candidates(kRoot, "scan_events", {{"user'); DROP TABLE documents; --", "x"}}).size(), 3u);

    // Loaded: the in-memory index follows writes that move a document between values.
    EXPECT_EQ(cache.collection(kRoot, "scan_events").size(), 3u);
    cache.storeDocument(kRoot + "/scan_events/e3", event("e3", "a", "p3"));
    cache.storeDocument(kRoot + "/scan_events/e1", std::nullopt);
    EXPECT_EQ(idsOf(cache.candidates(kRoot, "scan_events", byUserA)), (std::set<std::string>{"e2", "e3"}));
    EXPECT_TRUE(cache.candidates(kRoot, "scan_events", {{"userId", "b"}}).empty());
    EXPECT_TRUE(cache.document(kRoot + "/scan_events/e1")); // known not to exist
    EXPECT_FALSE(cache.document(kRoot + "/scan_events/e1")->document);
    EXPECT_FALSE(cache.document(kRoot + "/scan_events/zz")); // unknown
}

TEST(LocalCache, OutboxSurvivesReopeningAndClearing)
{
    QTemporaryDir folder;
    int64_t first = 0;
    {
        LocalCache cache(folder.path());
        first = cache.appendOutbox({makeSetWrite(kRoot + "/c/a", Map{{"n", Value::increment(1)}})});
        cache.appendOutbox({makeDeleteWrite(kRoot + "/c/b")});
        cache.storeDocument(kRoot + "/c/a", Document{kRoot + "/c/a", Map{{"n", 1}}, std::nullopt, std::nullopt});
        cache.markQuerySynced("q");
        cache.clearDocuments();
        EXPECT_FALSE(cache.isQuerySynced("q"));
    }
    LocalCache cache(folder.path());
    ASSERT_EQ(cache.pendingBatches().size(), 2u);
    EXPECT_EQ(cache.pendingBatches()[0].writes[0].transforms.size(), 1u);
    EXPECT_EQ(cache.pendingBatches()[1].writes[0].kind, Write::Kind::delete_);
    EXPECT_FALSE(cache.document(kRoot + "/c/a"));
    cache.removeOutbox(first);
    LocalCache reopened(folder.path());
    EXPECT_EQ(reopened.pendingBatches().size(), 1u);
}
