#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/transaction.h"
#include "platform/firebase/firestore/write_batch.h"
#include "platform/firebase/firestore/write_reach.h"
#include "platform/http/loopback_server.h"
#include "platform/json/json.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"

#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace merovin::firestore {
namespace {

ResourcePath pathOf(const char* text)
{
    return *ResourcePath::tryParse(text);
}

QuerySpec queryOn(const char* parent, const char* collectionId, bool allDescendants = false)
{
    QuerySpec spec;
    if (*parent != '\0') {
        spec.parent = pathOf(parent);
    }
    spec.query.from = {{collectionId, allDescendants}};
    return spec;
}

TEST(WriteReach, AWriteReachesItsDocumentAndTheQueriesOfItsCollection)
{
    struct Case {
        const char* written;
        QuerySpec query;
        bool reaches;
    };
    const Case cases[] = {
        {"members/m1", queryOn("", "members"), true},
        {"members/m1", queryOn("", "visits"), false},
        {"users/u1/cards/c1", queryOn("users/u1", "cards"), true},
        {"users/u2/cards/c1", queryOn("users/u1", "cards"), false},
        {"users/u1/cards/c1", queryOn("", "cards"), false}, // a subcollection is not the top-level one
        {"users/u1", queryOn("users/u1", "cards"), false},  // the parent document is not in the query
        {"users/u1/cards/c1", queryOn("", "cards", true), true},
        {"cards/c1", queryOn("", "cards", true), true},
        {"users/u1/cards/c1/stamps/s1", queryOn("", "cards", true), false},
        {"users/u1/cards/c1", queryOn("users/u1", "cards", true), true},
        {"users/u2/cards/c1", queryOn("users/u1", "cards", true), false},
        {"users/u1/cards/c1", queryOn("users/u1/cards/c1", "cards", true), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeReachesQuery(pathOf(c.written), c.query), c.reaches)
            << c.written << " on " << c.query.parent.text() << " / " << c.query.query.from.front().collectionId;
    }
    EXPECT_TRUE(writeReachesDocument(pathOf("members/m1"), pathOf("members/m1")));
    EXPECT_FALSE(writeReachesDocument(pathOf("members/m2"), pathOf("members/m1")));
    EXPECT_FALSE(writeReachesDocument(pathOf("members/m1/notes/n1"), pathOf("members/m1")));
}

// A document store on 127.0.0.1 that holds no documents, takes every write and counts the reads of each
// target: a document's path, or a query's parent and collection ("users/u1 > cards", "> cards**").
class CountingServer {
public:
    CountingServer() : server_([this](HttpRequest request) { return answer(std::move(request)); })
    {
        EXPECT_TRUE(server_.listen());
    }

    QString url() const { return server_.baseUrl().toString(); }
    const std::map<std::string, int>& reads() const { return reads_; }
    std::map<std::string, int> takeReads() { return std::exchange(reads_, {}); }

private:
    QCoro::Task<HttpResponse> answer(HttpRequest request)
    {
        static const QByteArray kRoot = "/v1/projects/merovin-sandbox/databases/(default)/documents";
        QByteArray path = QByteArray::fromPercentEncoding(request.rawPath).mid(kRoot.size());
        if (path.startsWith('/')) {
            path.remove(0, 1);
        }
        const Json body = request.jsonBody().value_or(Json::object());
        if (path.endsWith(":beginTransaction")) {
            co_return HttpResponse::json(200, Json{{"transaction", "dHg="}});
        }
        if (path.endsWith(":commit")) {
            Json results = Json::array();
            for (std::size_t i = 0; i < body.value("writes", Json::array()).size(); ++i) {
                results.push_back({{"updateTime", "2024-03-05T07:08:09Z"}});
            }
            co_return HttpResponse::json(200, Json{{"writeResults", results}, {"commitTime", "2024-03-05T07:08:09Z"}});
        }
        if (path.endsWith(":runQuery")) {
            const Json& from = body["structuredQuery"]["from"][0];
            const std::string parent = path.chopped(int(sizeof(":runQuery")) - 1).toStdString();
            ++reads_[parent + "> " + from.value("collectionId", std::string()) +
                     (from.value("allDescendants", false) ? "**" : "")];
            co_return HttpResponse::json(200, Json::array({Json{{"readTime", "2024-03-05T07:08:09Z"}}}));
        }
        ++reads_[path.toStdString()];
        co_return HttpResponse::json(404, Json{{"error", {{"code", 404}, {"status", "NOT_FOUND"}, {"message", "no"}}}});
    }

    std::map<std::string, int> reads_;
    LoopbackHttpServer server_;
};

IdTokenProvider noToken()
{
    return []() -> QCoro::Task<std::string> { co_return std::string(); };
}

TEST(WriteReach, AnAcknowledgedWriteMakesOnlyTheListenersItCanReachReadAgain)
{
    CountingServer server;
    FirestoreSettings settings;
    settings.baseUrl = server.url();
    settings.pollIntervalMs = 3'600'000; // no poll during the test
    Firestore db(settings, noToken());

    QuerySpec cardsGroup;
    cardsGroup.query.from = {{"cards", true}};
    std::vector<ListenerRegistration> listeners;
    const auto ignore = [](const auto&) {};
    listeners.push_back(db.doc("members/m1").addSnapshotListener(ignore));
    listeners.push_back(db.collection("members").where("userId", "==", "u1").addSnapshotListener(ignore));
    listeners.push_back(db.collection("visits").addSnapshotListener(ignore));
    listeners.push_back(db.collection("users/u1/cards").addSnapshotListener(ignore));
    listeners.push_back(Query(&db, cardsGroup).addSnapshotListener(ignore));
    const std::map<std::string, int> everyTargetOnce = {
        {"members/m1", 1}, {"> members", 1}, {"> visits", 1}, {"users/u1> cards", 1}, {"> cards**", 1}};
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.reads() == everyTargetOnce; }, 5000)) << "first reads";
    server.takeReads();

    struct Case {
        const char* name;
        std::vector<const char*> written; // in one commit
        bool inTransaction;
        std::map<std::string, int> reads;
    };
    const Case cases[] = {
        {"another member", {"members/m2"}, false, {{"> members", 1}}},
        {"the watched member", {"members/m1"}, false, {{"members/m1", 1}, {"> members", 1}}},
        {"a card of the watched user", {"users/u1/cards/c1"}, false, {{"users/u1> cards", 1}, {"> cards**", 1}}},
        {"a card of another user", {"users/u2/cards/c1"}, false, {{"> cards**", 1}}},
        {"a stamp below a card", {"users/u1/cards/c1/stamps/s1"}, false, {}},
        {"a member and a visit", {"members/m3", "visits/v1"}, false, {{"> members", 1}, {"> visits", 1}}},
        {"a visit in a transaction", {"visits/v2"}, true, {{"> visits", 1}}},
    };
    for (const Case& c : cases) {
        if (c.inTransaction) {
            test::runTask(db.runTransaction([&db, &c](Transaction& transaction) -> QCoro::Task<> {
                for (const char* path : c.written) {
                    transaction.set(db.doc(path), Map{{"userId", "u1"}});
                }
                co_return;
            }));
        } else {
            WriteBatch batch = db.batch();
            for (const char* path : c.written) {
                batch.set(db.doc(path), Map{{"userId", "u1"}});
            }
            test::runTask(batch.commit());
        }
        // The reads start with the acknowledgement; a later read behind them shows none more came.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.reads() == c.reads; }, 2000)) << c.name;
        test::runTask(db.doc("probe/p1").get(Source::server));
        test::drainEvents();
        std::map<std::string, int> expected = c.reads;
        expected["probe/p1"] = 1;
        EXPECT_EQ(server.takeReads(), expected) << c.name;
    }
}

} // namespace
} // namespace merovin::firestore
