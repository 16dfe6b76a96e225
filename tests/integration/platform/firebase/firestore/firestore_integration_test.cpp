/*
 * Runs the Firestore client against a sandbox server and checks what reaches the server, what the
 * local cache answers and what waits in the outbox. A test signs up a fresh account, writes
 * through that account's client, and then reads back with Source::server or Source::cache to pin
 * down which side it is checking. Where two parties matter, a second client shares the same
 * sign-in or a second account is made. Client calls return tasks that start at once, and
 * test::runTask drives the event loop until one has ended, so several can be in flight together.
 * Failures are compared as code strings through errorCodeOf.
 */
#include "tests/support/cloud_session.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include "platform/async/completion.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/transaction.h"
#include "platform/firebase/firestore/write_batch.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

using namespace merovin;
using namespace merovin::firestore;
using merovin::test::CloudUser;

namespace {

// Each test creates its own account and its own document ids, so documents left by another test do
// not enter its per-user queries and counts.
class FirestoreIntegration : public test::SandboxSuite {
protected:
    // The default interval of 100 s keeps polling out of tests that are not about it; the listener
    // tests pass 150 ms instead. An empty cacheFolder is for tests that need no folder shared
    // between clients.
    CloudUser signUp(const QString& cacheFolder = {}, qint64 pollMs = 100000)
    {
        CloudUser user;
        user.auth = std::make_unique<auth::FirebaseAuth>(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(test::BackendService::auth), sandbox_->apiKey()),
            nullptr);
        const std::string email = Firestore::newDocumentId() + "@test.example";
        user.uid = test::runTask(user.auth->createUserWithEmailAndPassword(email, "secret-pass")).uid;
        // The client gets a bare pointer: the auth object stays owned by user, and later clients
        // in a test are built on the same one.
        user.db = test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user.auth.get(),
                                      cacheFolder, pollMs);
        return user;
    }

    static std::string unique(const std::string& prefix) { return prefix + Firestore::newDocumentId(); }
};

// Takes the task by forwarding, so a named task has to be moved in. Only FirestoreError becomes a
// code; another exception passes through and fails the test. Success gives "none", which lets
// outcomes be compared as plain strings.
template <typename Task>
std::string errorCodeOf(Task&& task)
{
    try {
        test::runTask(std::forward<Task>(task));
    } catch (const FirestoreError& e) {
        return e.code();
    }
    return "none";
}

} // namespace

TEST_F(FirestoreIntegration, SetGetUpdateDeleteAndTypesSurviveTheRoundTrip)
{
    CloudUser user = signUp();
    const auto ref = user.db->collection("members").doc(unique("m"));
    test::runTask(ref.set(Map{{"userId", user.uid},
                              {"n", 30},
                              {"x", 30.0},
                              {"when", Timestamp{1700000000, 5000}},
                              {"nested", Map{{"a", "b"}}},
                              {"created", Value::serverTimestamp()}}));
    auto snapshot = test::runTask(ref.get(Source::server));
    ASSERT_TRUE(snapshot.exists());
    EXPECT_EQ(*snapshot.get("n"), Value(30));
    EXPECT_EQ(*snapshot.get("x"), Value(30.0));
    EXPECT_EQ(*snapshot.get("when"), Value(Timestamp{1700000000, 5000}));
    // The server picks this time, so the test can check the type but not the value.
    EXPECT_TRUE(snapshot.get("created")->isTimestamp());

    // The dotted key changes one entry of the nested map, so nested.a must survive. The increment
    // takes n from 30 to 32, and the delete marker removes x.
    test::runTask(ref.update(Map{{"nested.c", "d"}, {"n", Value::increment(2)}, {"x", Value::deleteField()}}));
    snapshot = test::runTask(ref.get(Source::server));
    EXPECT_EQ(*snapshot.get("nested.a"), Value("b"));
    EXPECT_EQ(*snapshot.get("nested.c"), Value("d"));
    EXPECT_EQ(*snapshot.get("n"), Value(32));
    // get() returns a pointer that is null for an absent field. The other checks dereference it
    // directly and so rely on the field being there.
    EXPECT_EQ(snapshot.get("x"), nullptr);

    // With the first option set, the write merges: n is not named here and must still be 32
    // afterwards.
    test::runTask(ref.set(Map{{"userId", user.uid}, {"extra", true}}, SetOptions{true, std::nullopt}));
    EXPECT_EQ(*test::runTask(ref.get(Source::server)).get("n"), Value(32));

    // Unlike set, update needs an existing document and does not create one.
    EXPECT_EQ(errorCodeOf(user.db->collection("members").doc(unique("missing")).update(Map{{"a", 1}})), "not-found");

    // Results come back in the order asked for, and a missing document still takes its place as a
    // snapshot that does not exist, so callers can match them by index.
    const auto both = test::runTask(user.db->getDocuments({ref.resourcePath(), ResourcePath({"members", "none"})}));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_TRUE(both[0].exists());
    EXPECT_FALSE(both[1].exists());

    test::runTask(ref.remove());
    EXPECT_FALSE(test::runTask(ref.get(Source::server)).exists());
}

TEST_F(FirestoreIntegration, ArrayTransformsKeepTheirValuesInTheCache)
{
    // Declared before user, so it is destroyed after the client and the folder is not deleted from
    // under an open cache.
    const QTemporaryDir cacheFolder;
    CloudUser user = signUp(cacheFolder.path());
    const auto ref = user.db->collection("members").doc(unique("m"));
    test::runTask(ref.set(Map{{"userId", user.uid}, {"tags", Array{"a"}}}));
    // The array goes from [a] to [a, b] here and to [b] after the removal, so a cache that missed
    // either step would show a different value.
    test::runTask(ref.update(Map{{"tags", Value::arrayUnion(Array{"b"})}}));
    test::runTask(ref.update(Map{{"tags", Value::arrayRemove(Array{"a"})}}));

    // The server answers null for array transforms; the cached document must still hold the array.
    const auto cached = test::runTask(ref.get(Source::cache));
    ASSERT_TRUE(cached.exists());
    EXPECT_EQ(*cached.get("tags"), Value(Array{"b"}));
    EXPECT_EQ(*test::runTask(ref.get(Source::server)).get("tags"), Value(Array{"b"}));
}

TEST_F(FirestoreIntegration, BatchIsAtomic)
{
    CloudUser user = signUp();
    const auto members = user.db->collection("members");
    const auto first = members.doc(unique("a"));
    const auto second = members.doc(unique("b"));
    auto batch = user.db->batch();
    // This write is valid by itself. If it were found on the server afterwards, the batch would
    // have been applied in part.
    batch.set(first, Map{{"userId", user.uid}});
    batch.update(second, Map{{"userId", user.uid}}); // second does not exist: the whole batch fails
    const std::string code = errorCodeOf(batch.commit());
    EXPECT_TRUE(code == "not-found" || code == "failed-precondition") << code;
    EXPECT_FALSE(test::runTask(first.get(Source::server)).exists());
    // A batch the server refuses is given up, not kept in the outbox to be sent again.
    EXPECT_EQ(user.db->pendingWriteCount(), 0u);

    // The same two documents, now both with set, which does not need them to exist: the earlier
    // failure left nothing behind that blocks them.
    auto ok = user.db->batch();
    ok.set(first, Map{{"userId", user.uid}}).set(second, Map{{"userId", user.uid}});
    test::runTask(ok.commit());
    EXPECT_TRUE(test::runTask(second.get(Source::server)).exists());
}

TEST_F(FirestoreIntegration, IncrementsFromTwoClientsAtOnceBothCount)
{
    CloudUser user = signUp();
    auto other = test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user.auth.get());
    const std::string id = unique("counter");
    test::runTask(user.db->collection("members").doc(id).set(Map{{"userId", user.uid}, {"count", 0}}));
    // The tasks start when they are created, so all 20 updates are under way before the first is
    // waited for. Awaiting each inside the loop would send them one by one and test no overlap.
    std::vector<QCoro::Task<>> writes;
    for (int i = 0; i < 10; ++i) {
        writes.push_back(user.db->collection("members").doc(id).update(Map{{"count", Value::increment(1)}}));
        writes.push_back(other->collection("members").doc(id).update(Map{{"count", Value::increment(1)}}));
    }
    for (auto& w : writes) {
        test::runTask(std::move(w));
    }
    // 10 rounds of two increments make 20. Clients that read the count and wrote back a sum could
    // overwrite each other and end lower.
    EXPECT_EQ(*test::runTask(user.db->collection("members").doc(id).get(Source::server)).get("count"), Value(20));
}

TEST_F(FirestoreIntegration, TransactionsFromTwoClientsAtOnceReadAndWriteInTurn)
{
    CloudUser user = signUp();
    auto other = test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user.auth.get());
    const std::string id = unique("tally");
    const DocumentReference ref = user.db->collection("members").doc(id);
    int runs = 0;
    int reads = 0;
    // Read (the document, or a query that finds it), then write what was read plus one; both clients have read
    // before either commits, so without the transaction both would write 1.
    auto raise = [&](Firestore* db, int attempts, bool byQuery, Completion<void> bothRead) -> QCoro::Task<> {
        // The captures of a coroutine lambda live in the lambda object, not in the coroutine, so
        // raise has to outlive the tasks it returns. Both are finished within the loop below,
        // while raise is still in scope.
        const DocumentReference own = db->collection("members").doc(id);
        const Query found = db->collection("members").where("userId", "==", user.uid).where("tag", "==", id);
        // The body may run more than once, so it owns copies of the reference, the query and the
        // gate, while runs and reads are shared by both clients. The copies of the gate have to
        // act as one, since one client's complete() must release the other's wait().
        Firestore::TransactionBody body = [&runs, &reads, own, found, byQuery,
                                           bothRead](Transaction& transaction) mutable -> QCoro::Task<> {
            ++runs;
            int64_t count = 0;
            if (byQuery) {
                const QuerySnapshot read = co_await transaction.get(found);
                count = read.docs.at(0).get("count")->asInteger();
            } else {
                const DocumentSnapshot read = co_await transaction.get(own);
                count = read.get("count")->asInteger();
            }
            // The second read opens the gate. A retry makes a third read, completes the gate again
            // and must pass straight through it, because no other client is left to release it.
            if (++reads >= 2) {
                bothRead.complete();
            }
            co_await bothRead.wait();
            transaction.update(own, Map{{"count", count + 1}});
        };
        co_await db->runTransaction(std::move(body), attempts);
    };
    // count is the value left on the server, runs the number of body executions of both clients
    // together, and laterOutcome the code of the client whose commit comes second.
    struct Case {
        const char* name;
        bool byQuery;
        int attempts;
        int64_t count;
        int runs;
        std::string laterOutcome;
    };
    // With retries, both read 0, one commits 1, and the other's commit is refused; its body runs
    // again, reads 1 and writes 2, giving 3 runs and two successes. With one attempt the loser
    // ends as "aborted", after 2 runs and with the count at 1.
    for (const Case& c : {Case{"retried", false, Firestore::kTransactionAttempts, 2, 3, "none"},
                          Case{"one attempt", false, 1, 1, 2, "aborted"},
                          Case{"retried, read by a query", true, Firestore::kTransactionAttempts, 2, 3, "none"},
                          Case{"one attempt, read by a query", true, 1, 1, 2, "aborted"}}) {
        SCOPED_TRACE(c.name);
        test::runTask(ref.set(Map{{"userId", user.uid}, {"tag", id}, {"count", 0}}));
        runs = 0;
        reads = 0;
        // A new gate for each case: one already completed would let the first client commit before
        // the second has read.
        Completion<void> gate;
        // Both tasks must be started before either is awaited. The first alone would stop at the
        // gate, which opens on the second read.
        auto first = raise(user.db.get(), c.attempts, c.byQuery, gate);
        auto second = raise(other.get(), c.attempts, c.byQuery, gate);
        // Waiting for the first task also moves the second along, as they share the event loop. A
        // multiset is used because either client may win.
        std::multiset<std::string> outcomes = {errorCodeOf(std::move(first))};
        outcomes.insert(errorCodeOf(std::move(second)));
        EXPECT_EQ(outcomes, (std::multiset<std::string>{"none", c.laterOutcome}));
        EXPECT_EQ(*test::runTask(ref.get(Source::server)).get("count"), Value(c.count));
        EXPECT_EQ(runs, c.runs);
    }
    EXPECT_EQ(*test::runTask(ref.get(Source::cache)).get("count"), Value(1)) << "what a commit wrote is cached";

    // A failing body writes nothing.
    Firestore::TransactionBody failing = [ref](Transaction& transaction) -> QCoro::Task<> {
        // The update is only noted in the transaction and goes out with the commit, which a
        // throwing body does not reach.
        transaction.update(ref, Map{{"count", 100}});
        throw FirestoreError("invalid-argument", "the body gave up");
        // Not reached, but needed: a co_return makes the lambda a coroutine, so the exception
        // travels in the task instead of leaving the call itself.
        co_return;
    };
    // The body's own error comes out with its code unchanged.
    EXPECT_EQ(errorCodeOf(user.db->runTransaction(std::move(failing))), "invalid-argument");
    EXPECT_EQ(*test::runTask(ref.get(Source::server)).get("count"), Value(1));
}

TEST_F(FirestoreIntegration, ListenerSeesOwnWriteAtOnceAndOthersWithinThePollInterval)
{
    CloudUser user = signUp({}, 150);
    auto other = test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user.auth.get());
    const std::string id = unique("watched");
    test::runTask(user.db->collection("members").doc(id).set(Map{{"userId", user.uid}, {"v", 0}}));

    std::vector<DocumentSnapshot> seen;
    auto registration = user.db->collection("members").doc(id).addSnapshotListener(
        [&](const DocumentSnapshot& s) { seen.push_back(s); }, {}, ListenOptions{true});
    // Waits for a snapshot confirmed by the server, so that the pending one checked next can only
    // come from the update.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty() && !seen.back().metadata().fromCache; }, 3000));

    // Own write: a pending snapshot during the commit, before the server has answered.
    auto write = user.db->collection("members").doc(id).update(Map{{"v", 1}});
    // No event loop has run since update() was called, so the listener must have been called from
    // within that call.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(*seen.back().get("v"), Value(1));
    EXPECT_TRUE(seen.back().metadata().hasPendingWrites);
    test::runTask(std::move(write));

    // Another client's write arrives with the next poll.
    test::runTask(other->collection("members").doc(id).update(Map{{"v", 2}}));
    // The wait of 2 s leaves room for many polls of 150 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return *seen.back().get("v") == Value(2); }, 2000));
    EXPECT_FALSE(seen.back().metadata().hasPendingWrites);

    registration.remove();
    // Counted after the removal. The 400 ms wait below spans at least two poll intervals, so a
    // listener still active would have reported the value 3.
    const auto count = seen.size();
    test::runTask(other->collection("members").doc(id).update(Map{{"v", 3}}));
    QTest::qWait(400);
    EXPECT_EQ(seen.size(), count);
}

TEST_F(FirestoreIntegration, QueryListenerDeliversChangedResults)
{
    CloudUser user = signUp({}, 150);
    const std::string tag = unique("tag");
    std::vector<QuerySnapshot> seen;
    auto registration =
        user.db->collection("members")
            .where("userId", "==", user.uid)
            .where("tag", "==", tag)
            .addSnapshotListener([&](const QuerySnapshot& s) { seen.push_back(s); }, {}, ListenOptions{true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 3000));
    // No document has the new tag yet, so this shows that an empty result is delivered too, not
    // held back until something matches.
    EXPECT_TRUE(seen.back().empty());
    test::runTask(user.db->collection("members").add(Map{{"userId", user.uid}, {"tag", tag}}));
    // The added document may first appear as a pending write. Waiting for size 1 without pending
    // writes means the server has confirmed it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return seen.back().size() == 1 && !seen.back().metadata.hasPendingWrites; }, 2000));
}

TEST_F(FirestoreIntegration, InOverThirtyValuesAndCount)
{
    CloudUser user = signUp();
    const std::string tag = unique("t");
    auto batch = user.db->batch();
    // k runs from 0 to 34, five more than the filter below accepts, so a filter that was ignored
    // would show as 35 results.
    for (int i = 0; i < 35; ++i) {
        batch.set(user.db->collection("passes").doc(tag + std::to_string(i)),
                  Map{{"userId", user.uid}, {"tag", tag}, {"k", i}});
    }
    test::runTask(batch.commit());
    Array thirty;
    for (int i = 0; i < 30; ++i) {
        thirty.push_back(i);
    }
    const auto query = user.db->collection("passes").where("userId", "==", user.uid).where("k", "in", thirty);
    const auto snapshot = test::runTask(query.get(Source::server));
    EXPECT_EQ(snapshot.size(), 30u);
    // The count must agree with the size of the result fetched above.
    EXPECT_EQ(test::runTask(query.count()), 30);
    Array tooMany = thirty;
    tooMany.push_back(30);
    // The query is built before errorCodeOf enters its try block, so the refusal of 31 values has
    // to come from the task of get(), not from where().
    EXPECT_EQ(
        errorCodeOf(user.db->collection("passes").where("userId", "==", user.uid).where("k", "in", tooMany).get()),
        "invalid-argument");
}

TEST_F(FirestoreIntegration, CursorsPageThroughWithoutRepeats)
{
    CloudUser user = signUp();
    const std::string tag = unique("page");
    auto batch = user.db->batch();
    // Ranks 0 to 3 occur four times and ranks 4 to 6 three times. The first page of 10 therefore
    // ends after two of the four documents with rank 2, where a cursor on the rank alone would
    // skip or repeat some.
    for (int i = 0; i < 25; ++i) {
        batch.set(user.db->collection("members").doc(tag + std::to_string(i)),
                  Map{{"userId", user.uid}, {"tag", tag}, {"rank", i % 7}});
    }
    test::runTask(batch.commit());
    const auto base = user.db->collection("members")
                          .where("userId", "==", user.uid)
                          .where("tag", "==", tag)
                          .orderBy("rank")
                          .limit(10);
    std::set<std::string> ids;
    std::vector<std::size_t> pages;
    std::optional<DocumentSnapshot> last;
    // Four rounds are a fixed bound, so a cursor that does not advance fails the checks instead of
    // looping on.
    for (int page = 0; page < 4; ++page) {
        // The cursor is the last snapshot of the previous page, not just its rank, which lets the
        // query go on in the middle of equal ranks.
        const auto snapshot = test::runTask((last ? base.startAfter(*last) : base).get(Source::server));
        pages.push_back(snapshot.size());
        for (const auto& d : snapshot.docs) {
            EXPECT_TRUE(ids.insert(d.id()).second) << d.id();
        }
        if (snapshot.empty()) {
            break;
        }
        last = snapshot.docs.back();
    }
    // The final 0 shows that a cursor after the last document gives an empty page, which is also
    // what ends the loop.
    EXPECT_EQ(pages, (std::vector<std::size_t>{10, 10, 5, 0}));
    EXPECT_EQ(ids.size(), 25u);

    // limitToLast takes the end of the order but keeps it ascending, so index 1 holds the very
    // last document, one of the three with rank 6.
    const auto lastTwo = test::runTask(user.db->collection("members")
                                           .where("userId", "==", user.uid)
                                           .where("tag", "==", tag)
                                           .orderBy("rank")
                                           .limitToLast(2)
                                           .get(Source::server));
    ASSERT_EQ(lastTwo.size(), 2u);
    EXPECT_EQ(*lastTwo.docs[1].get("rank"), Value(6));
}

TEST_F(FirestoreIntegration, AnotherAccountsDocumentsAreRefused)
{
    CloudUser owner = signUp();
    CloudUser stranger = signUp();
    const std::string id = unique("private");
    test::runTask(owner.db->collection("members").doc(id).set(Map{{"userId", owner.uid}, {"name", "Ana"}}));
    // Answered as missing: the stranger cannot tell it from a document that does not exist.
    EXPECT_FALSE(test::runTask(stranger.db->collection("members").doc(id).get(Source::server)).exists());
    // A query is refused outright rather than answered as empty, because its filter asks for
    // another account's documents.
    EXPECT_EQ(errorCodeOf(stranger.db->collection("members").where("userId", "==", owner.uid).get(Source::server)),
              "permission-denied");
    // The new data names the stranger as owner, but the document already belongs to someone else,
    // so it cannot be taken over this way.
    EXPECT_EQ(errorCodeOf(stranger.db->collection("members").doc(id).set(Map{{"userId", stranger.uid}})),
              "permission-denied");
    // A refusal by the server is final: the write is dropped and not queued for another try.
    EXPECT_EQ(stranger.db->pendingWriteCount(), 0u);
}

TEST_F(FirestoreIntegration, CacheAnswersWhileTheServerIsDownAndTheOutboxDeliversLater)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "needs a sandbox it can stop";
    }
    QTemporaryDir cacheFolder;
    CloudUser user = signUp(cacheFolder.path());
    const std::string id = unique("offline");
    const auto cachedRef = user.db->collection("members").doc(id);
    test::runTask(cachedRef.set(Map{{"userId", user.uid}, {"v", 1}}));
    // Runs the query once while the server is up; the same query is asked again after the stop.
    test::runTask(user.db->collection("members").where("userId", "==", user.uid).get());

    sandbox_->stop();
    // With no source given, get() turns to the cache when the server cannot be reached and says so
    // in the metadata.
    const auto fromCache = test::runTask(cachedRef.get());
    EXPECT_TRUE(fromCache.metadata().fromCache);
    EXPECT_EQ(*fromCache.get("v"), Value(1));
    const auto queried = test::runTask(user.db->collection("members").where("userId", "==", user.uid).get());
    EXPECT_TRUE(queried.metadata.fromCache);
    EXPECT_EQ(queried.size(), 1u);

    const std::string queuedId = unique("queued");
    // With the server down the task still ends without an error, because the write is kept in the
    // outbox.
    test::runTask(user.db->collection("members").doc(queuedId).set(Map{{"userId", user.uid}, {"v", 2}}));
    EXPECT_EQ(user.db->pendingWriteCount(), 1u);
    const auto pending = test::runTask(user.db->collection("members").doc(queuedId).get());
    EXPECT_TRUE(pending.metadata().hasPendingWrites);
    // Source::server does not fall back, even though a local answer is at hand.
    EXPECT_THROW(test::runTask(user.db->collection("members").doc(queuedId).get(Source::server)), FirestoreError);
    // Clearing the cache keeps the outbox.
    test::runTask(user.db->clearPersistence());
    EXPECT_EQ(user.db->pendingWriteCount(), 1u);
    // Closes the client before another one opens the same folder, as on a restart of the program.
    // What the next client knows of the write must come from disk.
    user.db.reset();

    ASSERT_TRUE(sandbox_->restart());
    auto restarted =
        test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user.auth.get(), cacheFolder.path());
    EXPECT_EQ(restarted->pendingWriteCount(), 1u);
    test::runTask(restarted->flushOutbox());
    EXPECT_EQ(restarted->pendingWriteCount(), 0u);
    // A client without that cache folder reads the server, so the value cannot come from the
    // queued copy.
    auto check = test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user.auth.get());
    EXPECT_EQ(*test::runTask(check->collection("members").doc(queuedId).get(Source::server)).get("v"), Value(2));
}

TEST_F(FirestoreIntegration, ClearRefusesWhileAnotherClientHoldsTheCache)
{
    QTemporaryDir cacheFolder;
    CloudUser user = signUp(cacheFolder.path());
    test::runTask(user.db->collection("members").doc(unique("x")).get()); // opens and locks the cache
    auto second =
        test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user.auth.get(), cacheFolder.path());
    // Both clients use one folder, and user.db still has it open, so the second may not clear it.
    EXPECT_EQ(errorCodeOf(second->clearPersistence()), "failed-precondition");
}

TEST_F(FirestoreIntegration, AQueuedWriteWaitsForItsOwnerAcrossARestartAndAnotherUser)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "needs a sandbox it can stop";
    }
    QTemporaryDir cacheFolder;
    CloudUser ana = signUp();
    // ana.auth serves whoever is signed in at the desk, so ana.db follows every change of user
    // below as well.
    auth::FirebaseAuth& desk = *ana.auth; // the one sign-in of this desk
    const auto deskClient = [&] {
        FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(test::BackendService::documents);
        settings.cacheFolder = cacheFolder.path();
        // A retry is 100 s away, so the timer does not deliver the write behind the test's back;
        // the short request timeout keeps calls to the stopped server brief.
        settings.outboxRetryMs = 100000;
        settings.requestTimeoutMs = 3000;
        // The client asks for the current uid through this function. The empty string stands for
        // nobody signed in.
        auto db = std::make_unique<Firestore>(settings, desk.idTokenProvider(), [&desk] {
            return desk.currentUser() ? desk.currentUser()->uid : std::string();
        });
        // db is the receiver, so Qt drops the connection when the client is destroyed, and the
        // first client of this test leaves none behind.
        QObject::connect(&desk, &auth::FirebaseAuth::authStateChanged, db.get(), &Firestore::userChanged);
        return db;
    };
    const std::string id = unique("queued");
    {
        auto db = deskClient();
        // Stopped before the write, so that it stays in the outbox as Ana's. The block then
        // destroys the client before a second one opens the folder.
        sandbox_->stop();
        test::runTask(db->collection("members").doc(id).set(Map{{"userId", ana.uid}}));
        ASSERT_EQ(db->pendingWriteCount(), 1u);
    }
    ASSERT_TRUE(sandbox_->restart());
    // Read before signing out, since currentUser() is null afterwards.
    const std::string anaEmail = desk.currentUser()->email;
    desk.signOut();

    // The restart with nobody signed in, then another user: the write waits.
    auto db = deskClient();
    test::runTask(db->flushOutbox());
    EXPECT_EQ(db->pendingWriteCount(), 1u);
    test::runTask(desk.createUserWithEmailAndPassword(unique("ivo") + "@test.example", "secret-pass"));
    // Sent with this user's token, a document whose userId is Ana's would be refused, and a
    // refused write is dropped. It must therefore be held back, not tried.
    test::runTask(db->flushOutbox());
    EXPECT_EQ(db->pendingWriteCount(), 1u);

    // Ana again: her write goes with her token.
    test::runTask(desk.signInWithEmailAndPassword(anaEmail, "secret-pass"));
    test::runTask(db->flushOutbox());
    EXPECT_EQ(db->pendingWriteCount(), 0u);
    // ana.db was made without the shared folder, and the read goes to the server, so this proves
    // the delivery.
    EXPECT_TRUE(test::runTask(ana.db->collection("members").doc(id).get(Source::server)).exists());
}
