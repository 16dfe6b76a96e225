/*
 * Tests what happens while a Firestore client is still opening its cache folder on another thread.
 * The fixture first leaves a folder behind as if from an earlier run, then each test starts a
 * cache read that has to wait for the open and does something else meanwhile: a second read, a
 * synchronous call, a clear or the client's destruction. The outbox count of 1 recurs as the sign
 * that the earlier run's data was found and kept.
 */
#include "tests/support/run_task.h"

#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/local_cache.h"
#include "platform/firebase/firestore/write_builder.h"

#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace merovin;
using namespace merovin::firestore;

namespace {

const std::string kRoot = "projects/merovin-sandbox/databases/(default)/documents";

// The parse result is dereferenced unchecked, so the path must be a valid one.
ResourcePath pathOf(const std::string& path)
{
    return *ResourcePath::tryParse(path);
}

// What a read from the cache alone came back with.
struct CacheRead {
    // Set after a FirestoreError too, so false means that the read is still waiting.
    bool done = false;
    std::optional<DocumentSnapshot> snapshot;
    std::string error; // the FirestoreError's code
};

// The path and the shared result are held by the coroutine itself, so a caller's temporaries may
// go. The client is a plain reference, used only before the co_await, which lets a test destroy it
// while the read is suspended.
QCoro::Task<> readFromCache(Firestore& db, std::string path, std::shared_ptr<CacheRead> read)
{
    try {
        QCoro::Task<DocumentSnapshot> reading = db.getDocument(pathOf(path), Source::cache);
        DocumentSnapshot snapshot = co_await std::move(reading);
        read->snapshot = std::move(snapshot);
    } catch (const FirestoreError& e) {
        read->error = e.code();
    }
    read->done = true;
}

// A cache folder as an earlier run left it: members/m1 stored, a write of members/m2 waiting in the outbox.
class OpeningTheCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        // A local on purpose: it is destroyed when SetUp ends, so it no longer holds the folder
        // when a test's client opens it.
        LocalCache previous(folder_.path());
        previous.storeDocument(kRoot + "/members/m1",
                               Document{kRoot + "/members/m1", Map{{"n", 1}}, std::nullopt, std::nullopt});
        previous.appendOutbox({makeSetWrite(kRoot + "/members/m2", Map{{"n", 2}})});
    }

    std::unique_ptr<Firestore> client() const
    {
        FirestoreSettings settings;
        settings.baseUrl = QStringLiteral("http://127.0.0.1:1"); // never asked: every read here is local
        settings.cacheFolder = folder_.path();
        // 100 seconds, far longer than a test takes, so a retry of the queued write does not
        // interfere.
        settings.outboxRetryMs = 100000;
        return std::make_unique<Firestore>(settings, IdTokenProvider());
    }

    QTemporaryDir folder_;
};

} // namespace

TEST_F(OpeningTheCache, ReadsFromTheCacheOnAFreshClientWaitForAnOpenOffTheUiThreadAndShareIt)
{
    const auto db = client();
    const auto first = std::make_shared<CacheRead>();
    const auto second = std::make_shared<CacheRead>();
    QCoro::Task<> firstReading = readFromCache(*db, "members/m1", first);
    QCoro::Task<> secondReading = readFromCache(*db, "members/m2", second);
    // QCoro tasks run at once up to their first suspension, and no event loop has turned yet. A
    // finished read here would mean that this thread did the opening.
    EXPECT_FALSE(first->done) << "the cache was opened on the calling thread";
    EXPECT_FALSE(second->done);

    test::runTask(std::move(firstReading));
    test::runTask(std::move(secondReading));
    ASSERT_TRUE(first->snapshot) << first->error;
    EXPECT_EQ(*first->snapshot->get("n"), Value(1));
    ASSERT_TRUE(second->snapshot) << second->error;
    EXPECT_EQ(*second->snapshot->get("n"), Value(2)) << "the previous run's queued write shows";
    EXPECT_TRUE(second->snapshot->metadata().hasPendingWrites);
    EXPECT_EQ(db->pendingWriteCount(), 1u);
}

TEST_F(OpeningTheCache, ASynchronousUseDuringTheOpenWaitsForItAndSeesThePreviousRun)
{
    const auto db = client();
    const auto read = std::make_shared<CacheRead>();
    // The earlier run stored no members/m3, so this read can find a document only if the test puts
    // one into the same cache later on.
    QCoro::Task<> reading = readFromCache(*db, "members/m3", read);

    // A synchronous call cannot suspend, so it has to block until the open is done. An answer of 0
    // would mean that it looked before the outbox was loaded.
    EXPECT_EQ(db->pendingWriteCount(), 1u);
    const auto stored = db->localDocumentSnapshot(pathOf("members/m1"), true, true);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->get("n"), Value(1));
    // Stored in the cache the synchronous use adopted: the read that started first answers from it.
    db->documentSnapshotFromListen(pathOf("members/m3"),
                                   Document{kRoot + "/members/m3", Map{{"n", 3}}, std::nullopt, std::nullopt});

    test::runTask(std::move(reading));
    ASSERT_TRUE(read->snapshot) << read->error;
    EXPECT_EQ(*read->snapshot->get("n"), Value(3));
    EXPECT_EQ(db->pendingWriteCount(), 1u);
}

TEST_F(OpeningTheCache, ClearingDuringTheOpenIsNotRefusedByThisClientsOwnLock)
{
    const auto db = client();
    const auto read = std::make_shared<CacheRead>();
    QCoro::Task<> reading = readFromCache(*db, "members/m1", read);

    // Starts while the read's open is under way. Clearing needs the folder for itself, and the
    // client's own open must not count as a foreign holder.
    EXPECT_NO_THROW(test::runTask(db->clearPersistence()));
    test::runTask(std::move(reading));
    EXPECT_EQ(read->error, "unavailable") << "the cleared document is gone";
    EXPECT_EQ(db->pendingWriteCount(), 1u) << "clearing keeps the outbox";
    const auto other = client();
    // db is still alive and holds the folder, so a second client on the same folder is refused.
    EXPECT_THROW(test::runTask(other->clearPersistence()), FirestoreError) << "this client still holds the cache";
}

TEST_F(OpeningTheCache, DestroyingTheClientWhileItsCacheOpensEndsTheReadAndLetsTheCacheGo)
{
    // Gone a little later each round, to meet the open before the worker started it, while it runs and after.
    for (int round = 0; round < 20; ++round) {
        auto db = client();
        const auto read = std::make_shared<CacheRead>();
        QCoro::Task<> reading = readFromCache(*db, "members/m1", read);
        // The delay grows from 0 to 3800 microseconds over the twenty rounds. Sleeping also stops
        // this thread's event loop, so an open that finishes meanwhile cannot resume the read
        // before the reset.
        QThread::usleep(static_cast<unsigned long>(round) * 200);
        db.reset();
        // The client no longer exists, yet the read must still end, with "cancelled", or this call
        // would wait for it in vain.
        test::runTask(std::move(reading));
        EXPECT_EQ(read->error, "cancelled") << "round " << round;
    }
    const auto next = client();
    EXPECT_EQ(next->pendingWriteCount(), 1u) << "the next client has the folder, not a cache in memory";
    // Clearing throws when another client holds the folder, so success shows that none of the
    // twenty destroyed clients kept it.
    EXPECT_NO_THROW(test::runTask(next->clearPersistence()));
}
