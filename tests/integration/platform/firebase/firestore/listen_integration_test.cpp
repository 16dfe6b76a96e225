/*
 * Checks listeners that get their changes over the sandbox's Listen stream, and how they recover
 * when the stream drops, is refused, expires or does not open. A listening client is set to poll
 * every 100 s, so a change seen within a few seconds must have come by the stream. Changes are
 * made by a second client of the same account, which the first hears of only through the server.
 * The callbacks append to vectors that the tests watch while the event loop runs. An admin call to
 * the sandbox drops streams, moves its clock and returns the read counts that tell a resumed
 * stream from one that started over.
 */
#include "tests/support/cloud_session.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/listen_stream.h"
#include "platform/http/http_client.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::firestore;
using merovin::test::CloudUser;

namespace {

class ListenIntegration : public test::SandboxSuite {
protected:
    // Skipping here keeps the test body from running, so the tests can use the listen address and
    // the admin key without checking them.
    void SetUp() override
    {
        if (sandbox_->isExternal() || sandbox_->listenAddress().isEmpty()) {
            GTEST_SKIP() << "needs the sandbox's Listen call and its admin endpoints";
        }
    }

    // A signed-in user whose client listens over the stream (or polls, with an empty address).
    CloudUser signUp(const QString& listenAddress)
    {
        CloudUser user;
        user.auth = std::make_unique<auth::FirebaseAuth>(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(test::BackendService::auth), sandbox_->apiKey()),
            nullptr);
        // A new id as the address gives each call its own account, which keeps queries and read
        // counts apart between tests.
        const std::string email = Firestore::newDocumentId() + "@test.example";
        user.uid = test::runTask(user.auth->createUserWithEmailAndPassword(email, "secret-pass")).uid;
        user.db = test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user.auth.get(), {},
                                      100000, listenAddress);
        return user;
    }
    CloudUser signUp() { return signUp(sandbox_->listenAddress()); }

    // Another desk of the same user: its writes reach the first one only through the server.
    static std::unique_ptr<Firestore> otherDesk(CloudUser& user)
    {
        return test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user.auth.get());
    }

    // Posts one operation to the sandbox's admin endpoint, authorized by the key header. An answer
    // that does not parse as JSON becomes an empty object, which listenReads then takes as a count
    // of 0.
    static Json admin(const QString& operation, const Json& body = Json::object())
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/") + operation);
        const HttpResponse answer = test::runTask(http.postJson(url, body, headers));
        return parseJson(answer.body).value_or(Json::object());
    }
    // Documents the server has read for this user's listeners so far. An account without an entry
    // counts as 0, and the tests compare values before and after a step.
    static std::int64_t listenReads(const std::string& uid)
    {
        const Json counts = admin(QStringLiteral("readCounts"));
        return counts.contains(uid) ? counts[uid].value("listen", std::int64_t(0)) : 0;
    }

    static std::string unique(const std::string& prefix) { return prefix + Firestore::newDocumentId(); }
};

} // namespace

TEST_F(ListenIntegration, DocumentAndQueryListenersSeeAnotherClientsWriteWellWithinTheTarget)
{
    CloudUser user = signUp();
    auto other = otherDesk(user);
    const std::string tag = unique("tag");
    const std::string id = unique("m");
    // Stored before the listeners start, with integers, a double, a timestamp, an array and a
    // null, so that the first snapshot shows whether these types come through the stream intact.
    test::runTask(other->collection("members").doc(id).set(
        Map{{"userId", user.uid},
            {"tag", tag},
            {"v", 0},
            {"when", Timestamp{1700000000, 5000}},
            {"nested", Map{{"a", Array{Value(1), Value("x"), Value(nullptr)}}}},
            {"ratio", 0.5}}));

    std::vector<DocumentSnapshot> documents;
    std::vector<QuerySnapshot> queries;
    auto onDocument = user.db->collection("members").doc(id).addSnapshotListener(
        [&](const DocumentSnapshot& s) { documents.push_back(s); });
    auto onQuery = user.db->collection("members")
                       .where("userId", "==", user.uid)
                       .where("tag", "==", tag)
                       .addSnapshotListener([&](const QuerySnapshot& s) { queries.push_back(s); });
    // Both vectors need an entry before the next steps, because the later conditions call back()
    // on them without checking.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !documents.empty() && !queries.empty(); }, 3000));
    ASSERT_TRUE(documents.back().exists());
    EXPECT_EQ(*documents.back().get("when"), Value(Timestamp{1700000000, 5000}));
    EXPECT_EQ(*documents.back().get("nested.a"), Value(Array{Value(1), Value("x"), Value(nullptr)}));
    EXPECT_EQ(*documents.back().get("ratio"), Value(0.5));
    EXPECT_EQ(queries.back().size(), 1u);

    // The poll interval is 100 s: only the stream can bring these.
    test::runTask(other->collection("members").doc(id).update(Map{{"v", 1}}));
    QElapsedTimer sinceWrite;
    // The timer starts when the write has returned, so it measures the delivery and not the write.
    // The change may already have arrived while runTask ran the event loop.
    sinceWrite.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return *documents.back().get("v") == Value(1); }, 2000));
    // The wait above allows 2 s so that a slow delivery is reported with its time; 200 ms is the
    // actual target.
    EXPECT_LT(sinceWrite.elapsed(), 200);

    test::runTask(other->collection("members").add(Map{{"userId", user.uid}, {"tag", tag}}));
    sinceWrite.restart();
    // The new document has the same tag but another id, so the query grows from 1 to 2 while the
    // document listener is not concerned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return queries.back().size() == 2; }, 2000));
    EXPECT_LT(sinceWrite.elapsed(), 200);

    // A delete ends the document and leaves the query.
    test::runTask(other->collection("members").doc(id).remove());
    // Both listeners must react to the one delete: the query falls from 2 to 1, keeping the
    // document added above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !documents.back().exists() && queries.back().size() == 1; }, 2000));
    EXPECT_FALSE(queries.back().metadata.fromCache);
}

TEST_F(ListenIntegration, ADroppedStreamResumesWithItsTokenAndReplaysNothing)
{
    CloudUser user = signUp();
    auto other = otherDesk(user);
    const std::string tag = unique("tag");
    for (int i = 0; i < 3; ++i) {
        test::runTask(other->collection("members").add(Map{{"userId", user.uid}, {"tag", tag}}));
    }
    std::vector<QuerySnapshot> seen;
    auto registration = user.db->collection("members")
                            .where("userId", "==", user.uid)
                            .where("tag", "==", tag)
                            .addSnapshotListener([&](const QuerySnapshot& s) { seen.push_back(s); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty() && seen.back().size() == 3; }, 3000));
    const std::int64_t before = listenReads(user.uid);
    // The first delivery costs one read for each of the three documents, which sets the base for
    // the comparisons below.
    EXPECT_EQ(before, 3);
    const std::size_t snapshots = seen.size();

    admin(QStringLiteral("dropListenStreams"));
    QTest::qWait(ListenStream::kFirstRetryMs * 3); // the stream opens again and resumes
    // A stream that started over would read the three documents again and bring the count to 6.
    EXPECT_EQ(seen.size(), snapshots);
    EXPECT_EQ(listenReads(user.uid), before);

    // An unchanged count could also mean a dead stream. This write proves it is open again, and
    // brings the reads to 4.
    test::runTask(other->collection("members").add(Map{{"userId", user.uid}, {"tag", tag}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.back().size() == 4; }, 3000));
    EXPECT_EQ(listenReads(user.uid), before + 1); // the new document only
}

TEST_F(ListenIntegration, AnExistenceFilterMismatchHeals)
{
    CloudUser user = signUp();
    auto other = otherDesk(user);
    const std::string tag = unique("tag");
    const std::string gone = unique("m");
    // The document to be removed later has a known id, the other one an id of its own, so the end
    // of the test can tell which one stayed.
    test::runTask(other->collection("members").doc(gone).set(Map{{"userId", user.uid}, {"tag", tag}}));
    test::runTask(other->collection("members").add(Map{{"userId", user.uid}, {"tag", tag}}));
    std::vector<QuerySnapshot> seen;
    auto registration = user.db->collection("members")
                            .where("userId", "==", user.uid)
                            .where("tag", "==", tag)
                            .addSnapshotListener([&](const QuerySnapshot& s) { seen.push_back(s); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty() && seen.back().size() == 2; }, 3000));

    // The server forgets what it sent: the resumed target hears of no removal, only the new count.
    admin(QStringLiteral("dropListenStreams"), {{"forget", true}});
    // The client still holds two documents while the server counts one. The count alone does not
    // say which is gone, so the client has to find that out itself.
    test::runTask(other->collection("members").doc(gone).remove());
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.back().size() == 1; }, 3000));
    // The size alone would also be right if the wrong document had been dropped.
    EXPECT_NE(seen.back().docs.front().id(), gone);
    EXPECT_FALSE(seen.back().metadata.fromCache);
}

TEST_F(ListenIntegration, APermissionDeniedTargetEndsOnlyItsListener)
{
    CloudUser user = signUp();
    // The empty address gives the stranger a polling client; just the uid is used here.
    CloudUser stranger = signUp(QString());
    auto other = otherDesk(user);
    const std::string tag = unique("tag");

    std::vector<QuerySnapshot> own;
    std::optional<FirestoreError> refused;
    bool strangerSeen = false;
    auto onOwn = user.db->collection("members")
                     .where("userId", "==", user.uid)
                     .where("tag", "==", tag)
                     .addSnapshotListener([&](const QuerySnapshot& s) { own.push_back(s); });
    // Both listeners belong to user.db, so a refusal of this one puts the other at risk if errors
    // are not kept to their own target.
    auto onStranger = user.db->collection("users")
                          .doc(stranger.uid)
                          .addSnapshotListener([&](const DocumentSnapshot&) { strangerSeen = true; },
                                               [&](const FirestoreError& e) { refused = e; });
    // The own listener must have its first snapshot too, since own.back() is used after the next
    // write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.has_value() && !own.empty(); }, 3000));
    EXPECT_EQ(refused->code(), "permission-denied");
    EXPECT_FALSE(strangerSeen);

    // Written after the refusal, so its arrival shows that the other listener is still being
    // served.
    test::runTask(other->collection("members").add(Map{{"userId", user.uid}, {"tag", tag}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return own.back().size() == 1; }, 2000));
}

TEST_F(ListenIntegration, WithoutAStreamListenersFallBackToPolling)
{
    // Nothing answers on port 1: the stream never opens.
    CloudUser user = signUp(QStringLiteral("127.0.0.1:1"));
    auto other = otherDesk(user);
    const std::string id = unique("m");
    test::runTask(other->collection("members").doc(id).set(Map{{"userId", user.uid}, {"v", 1}}));
    std::vector<DocumentSnapshot> seen;
    auto registration = user.db->collection("members").doc(id).addSnapshotListener(
        [&](const DocumentSnapshot& s) { seen.push_back(s); });
    // With polls 100 s apart, a document within 5 s means that the fallback reads at once and does
    // not wait for the first interval to pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty() && seen.back().exists(); }, 5000));
    EXPECT_EQ(*seen.back().get("v"), Value(1));
    // After the failure the client no longer holds a stream, so callers of listenStream() must
    // expect null.
    EXPECT_EQ(user.db->listenStream(), nullptr);
}

TEST_F(ListenIntegration, AnExpiredTokenIsRenewedWithoutDroppingTheTargets)
{
    // Starts at the real time. It is declared before user because the auth object keeps a pointer
    // to it and is destroyed first.
    FakeClock clock(QDateTime::currentMSecsSinceEpoch());
    auth::AuthSettings settings =
        auth::AuthSettings::forEmulator(sandbox_->serviceUrl(test::BackendService::auth), sandbox_->apiKey());
    settings.clock = &clock;
    CloudUser user;
    // Built by hand instead of through signUp(), which offers no way to pass the clock.
    user.auth = std::make_unique<auth::FirebaseAuth>(settings, nullptr);
    user.uid = test::runTask(user.auth->createUserWithEmailAndPassword(Firestore::newDocumentId() + "@test.example",
                                                                       "secret-pass"))
                   .uid;
    user.db = test::makeFirestore(sandbox_->serviceUrl(test::BackendService::documents), user.auth.get(), {}, 100000,
                                  sandbox_->listenAddress());
    auto other = otherDesk(user);
    const std::string tag = unique("tag");
    test::runTask(other->collection("members").add(Map{{"userId", user.uid}, {"tag", tag}}));
    std::vector<QuerySnapshot> seen;
    auto registration = user.db->collection("members")
                            .where("userId", "==", user.uid)
                            .where("tag", "==", tag)
                            .addSnapshotListener([&](const QuerySnapshot& s) { seen.push_back(s); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty() && seen.back().size() == 1; }, 3000));
    const std::int64_t before = listenReads(user.uid);

    // An hour later the stream's token has expired: the server ends it, and it comes back with a fresh one.
    admin(QStringLiteral("clock"), {{"advanceMs", 3601 * 1000}});
    // Both clocks move by 3,601,000 ms, one second more than an hour. With the server's alone
    // moved, the client could still take its old token for valid and offer it again.
    clock.advance(3601 * 1000);
    test::runTask(other->collection("members").add(Map{{"userId", user.uid}, {"tag", tag}}));
    // This needs a renewed token twice over: the write goes through the same auth object as the
    // stream.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.back().size() == 2; }, 3000));
    EXPECT_EQ(listenReads(user.uid), before + 1); // resumed: only the new document
}

TEST_F(ListenIntegration, AfterAChangeOfUserTheStreamReadsWithTheNewUsersRights)
{
    CloudUser first = signUp();
    // A separate auth object creates the second account, so that first.auth stays signed in as the
    // first user until the switch.
    auto secondAuth = std::make_unique<auth::FirebaseAuth>(
        auth::AuthSettings::forEmulator(sandbox_->serviceUrl(test::BackendService::auth), sandbox_->apiKey()), nullptr);
    const std::string secondEmail = Firestore::newDocumentId() + "@test.example";
    const std::string second =
        test::runTask(secondAuth->createUserWithEmailAndPassword(secondEmail, "secret-pass")).uid;

    std::vector<DocumentSnapshot> own;
    auto onOwn = first.db->collection("users").doc(first.uid).addSnapshotListener(
        [&](const DocumentSnapshot& s) { own.push_back(s); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !own.empty(); }, 3000)); // the stream is open with the first token

    first.auth->signOut();
    // The same auth object now yields the second user's tokens, while the stream was opened with
    // the first user's.
    test::runTask(first.auth->signInWithEmailAndPassword(secondEmail, "secret-pass"));
    // Called before the new listener is added, so that its target is not put on a stream that
    // still has the first user's rights.
    first.db->userChanged();
    std::optional<FirestoreError> refused;
    bool seen = false;
    auto onSecond = first.db->collection("users").doc(second).addSnapshotListener(
        [&](const DocumentSnapshot&) { seen = true; }, [&](const FirestoreError& e) { refused = e; });
    // Either outcome ends the wait, so a refusal shows up at once and not as a timeout. With the
    // old rights, reading another user's document would be refused, as in
    // APermissionDeniedTargetEndsOnlyItsListener.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen || refused.has_value(); }, 3000));
    EXPECT_TRUE(seen);
    // The message is evaluated only if the expectation fails, that is when refused holds an error,
    // so the dereference is valid.
    EXPECT_FALSE(refused.has_value()) << refused->code();
}
