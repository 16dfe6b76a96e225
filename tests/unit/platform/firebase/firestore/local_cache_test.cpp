/*
 * Runs LocalCache against a real SQLite folder, in a QTemporaryDir of each test's own. A recurring
 * pattern is to fill one cache in an inner block, let it close, and open another on the same
 * folder, so that what the second one reports must have come from disk. Three kinds of state are
 * followed this way: documents and their narrowing by field values, the outbox of queued writes,
 * and fields that are kept off the disk.
 */
#include "platform/firebase/firestore/local_cache.h"
#include "platform/firebase/firestore/write_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using namespace merovin::firestore;

namespace {

const std::string kRoot = "projects/p/databases/(default)/documents";

// Both fields are plain strings, so that equality narrowing can be tried on either one or on the
// two together.
Document event(const std::string& id, const std::string& user, const std::string& pass)
{
    return Document{kRoot + "/scan_events/" + id, Map{{"userId", user}, {"passId", pass}}, std::nullopt, std::nullopt};
}

// Returns a set because the tests compare which documents came back, not their order. The id is
// the part after the last slash: ".../scan_events/e1" gives "e1".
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
    // Declared outside the block so that it outlives both caches; its destructor deletes the
    // directory.
    QTemporaryDir folder;
    {
        LocalCache cache(folder.path());
        cache.storeDocuments({event("e1", "a", "p1"), event("e2", "a", "p2"), event("e3", "b", "p1")});
    }
    LocalCache cache(folder.path());
    const std::vector<std::pair<std::string, std::string>> byUserA = {{"userId", "a"}};
    // Not loaded yet: read from SQLite.
    EXPECT_EQ(idsOf(cache.candidates(kRoot, "scan_events", byUserA)), (std::set<std::string>{"e1", "e2"}));
    // Both pairs must hold: e1 fails on passId and e3 fails on userId, which leaves e2.
    EXPECT_EQ(idsOf(cache.candidates(kRoot, "scan_events", {{"userId", "a"}, {"passId", "p2"}})),
              (std::set<std::string>{"e2"}));
    // A field name that is not a plain identifier never reaches the statement: it narrows nothing.
    EXPECT_EQ(cache.candidates(kRoot, "scan_events", {{"user'); DROP TABLE documents; --", "x"}}).size(), 3u);

    // Loaded: the in-memory index follows writes that move a document between values.
    EXPECT_EQ(cache.collection(kRoot, "scan_events").size(), 3u);
    // Moves e3 from user "b" to user "a". The index has to drop the old entry as well as add the
    // new one, which the lookups for both users check below.
    cache.storeDocument(kRoot + "/scan_events/e3", event("e3", "a", "p3"));
    // Storing nullopt records that the document does not exist, which differs from forgetting it.
    cache.storeDocument(kRoot + "/scan_events/e1", std::nullopt);
    EXPECT_EQ(idsOf(cache.candidates(kRoot, "scan_events", byUserA)), (std::set<std::string>{"e2", "e3"}));
    EXPECT_TRUE(cache.candidates(kRoot, "scan_events", {{"userId", "b"}}).empty());
    EXPECT_TRUE(cache.document(kRoot + "/scan_events/e1")); // known not to exist
    // Two levels answer two questions: the outer value says whether the cache knows about the
    // path, the inner document whether something exists there.
    EXPECT_FALSE(cache.document(kRoot + "/scan_events/e1")->document);
    EXPECT_FALSE(cache.document(kRoot + "/scan_events/zz")); // unknown
}

TEST(LocalCache, OutboxSurvivesReopeningAndClearing)
{
    QTemporaryDir folder;
    int64_t first = 0;
    {
        LocalCache cache(folder.path());
        // The returned id is the handle that removeOutbox takes later, after the cache has been
        // reopened.
        first = cache.appendOutbox({makeSetWrite(kRoot + "/c/a", Map{{"n", Value::increment(1)}})});
        cache.appendOutbox({makeDeleteWrite(kRoot + "/c/b")});
        // Gives clearDocuments a document and a sync mark to erase, while the two queued batches
        // have to stay.
        cache.storeDocument(kRoot + "/c/a", Document{kRoot + "/c/a", Map{{"n", 1}}, std::nullopt, std::nullopt});
        cache.markQuerySynced("q");
        cache.clearDocuments();
        EXPECT_FALSE(cache.isQuerySynced("q"));
    }
    LocalCache cache(folder.path());
    ASSERT_EQ(cache.pendingBatches().size(), 2u);
    // An increment travels as a transform and not as a field value, so this shows that transforms
    // survive the trip through the file.
    EXPECT_EQ(cache.pendingBatches()[0].writes[0].transforms.size(), 1u);
    // Batches come back in the order they were appended: the set first, then the delete.
    EXPECT_EQ(cache.pendingBatches()[1].writes[0].kind, Write::Kind::delete_);
    EXPECT_FALSE(cache.document(kRoot + "/c/a"));
    cache.removeOutbox(first);
    // Opens while `cache` is still alive on the same folder, so the removal must already be
    // visible to a second connection.
    LocalCache reopened(folder.path());
    EXPECT_EQ(reopened.pendingBatches().size(), 1u);
}

TEST(LocalCache, UncachedFieldsNeverReachTheFilesAndAnOlderCopyLosesThemOnOpening)
{
    QTemporaryDir folder;
    // Maps a collection to the names of its fields that must stay out of the files.
    const std::map<std::string, std::vector<std::string>> secrets = {{"users", {"apiKey", "privateKey"}}};
    // The nested "pem" text starts with the same key, so one search for the key finds a leak of
    // either field.
    const auto account = [](const std::string& id, const std::string& key) {
        return Document{kRoot + "/users/" + id,
                        Map{{"name", "Ana"}, {"apiKey", key}, {"privateKey", Map{{"pem", key + "-pem"}}}}, std::nullopt,
                        std::nullopt};
    };
    // Searches the raw bytes of the files instead of querying the database, so text left behind in
    // freed pages or in a journal file counts as held too.
    const auto filesHold = [&folder](const std::string& text) {
        for (const QString& file : QDir(folder.path()).entryList(QDir::Files)) {
            QFile content(QDir(folder.path()).filePath(file));
            if (content.open(QIODevice::ReadOnly) && content.readAll().contains(QByteArray::fromStdString(text))) {
                return true;
            }
        }
        return false;
    };
    {
        LocalCache older(folder.path()); // a version that cached the keys
        older.storeDocument(kRoot + "/users/u1", account("u1", "KEY-OF-AN-OLDER-RUN"));
        // This collection is also called "users" but lies below a document. The rule covers the
        // top-level collection, so the key is expected to stay here.
        older.storeDocument(kRoot + "/users/u1/users/nested", account("nested", "NOT-A-TOP-LEVEL-USER"));
    }
    // Proves that the search can find a stored key; without this the negative checks at the end
    // could pass for the wrong reason.
    ASSERT_TRUE(filesHold("KEY-OF-AN-OLDER-RUN"));
    {
        LocalCache cache(folder.path(), secrets);
        cache.storeDocument(kRoot + "/users/u2", account("u2", "KEY-OF-THIS-RUN"));
        // u1 was written with its keys and is stripped when the cache opens; u2 is stripped as it
        // is stored.
        for (const char* id : {"u1", "u2"}) {
            SCOPED_TRACE(id);
            const auto held = cache.document(kRoot + "/users/" + id);
            ASSERT_TRUE(held && held->document);
            EXPECT_EQ(*held->document->fields.find("name"), Value("Ana"));
            EXPECT_FALSE(held->document->fields.contains("apiKey"));
            EXPECT_FALSE(held->document->fields.contains("privateKey"));
        }
        EXPECT_TRUE(cache.document(kRoot + "/users/u1/users/nested")->document->fields.contains("apiKey"));
        // A queued write that carries a key waits in memory only.
        cache.appendOutbox({makeSetWrite(kRoot + "/users/u3", Map{{"apiKey", "KEY-OF-A-QUEUED-WRITE"}})});
        // Carries no uncached field, so this batch is written to disk and is the one left after
        // reopening.
        cache.appendOutbox({makeSetWrite(kRoot + "/users/u3", Map{{"name", "Ana"}})});
        EXPECT_EQ(cache.pendingBatches().size(), 2u);
    }
    // Checked after the block has closed the cache, so writes made on closing are included.
    EXPECT_FALSE(filesHold("KEY-OF-AN-OLDER-RUN"));
    EXPECT_FALSE(filesHold("KEY-OF-THIS-RUN"));
    EXPECT_FALSE(filesHold("KEY-OF-A-QUEUED-WRITE"));
    LocalCache reopened(folder.path(), secrets);
    ASSERT_EQ(reopened.pendingBatches().size(), 1u);
    EXPECT_EQ(*reopened.pendingBatches().front().writes.front().update.fields.find("name"), Value("Ana"));
}
