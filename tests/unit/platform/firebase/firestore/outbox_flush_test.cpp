/*
 * Drives a Firestore client through its outbox against a loopback HTTP server and a cache folder
 * on disk. A write goes from set() to the server's commit endpoint and then into the local cache,
 * and the tests compare the server's commit count with the client's pending count at each stage.
 * One test breaks the last step by making SQLite refuse the document; the other mixes writes with
 * relays, which share the queue but leave through a registered sender. Restarts are played by
 * destroying the client and creating another with the same settings.
 */
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/loopback_server.h"
#include "platform/json/json.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace merovin::firestore {
namespace {

// A document store on 127.0.0.1 that accepts every commit.
class AcceptingServer {
public:
    AcceptingServer() : server_([this](HttpRequest request) { return answer(std::move(request)); })
    {
        EXPECT_TRUE(server_.listen());
    }

    QString url() const { return server_.baseUrl().toString(); }
    int commits() const { return commits_; }

private:
    // Answers with one result per write in the body, so a commit of two writes gets two update
    // times. A body without writes yields an empty list.
    QCoro::Task<HttpResponse> answer(HttpRequest request)
    {
        // Other requests get a 404 and are not counted, so commits() counts commit requests alone.
        if (!request.rawPath.endsWith(":commit")) {
            co_return HttpResponse::json(404, Json{{"error", {{"status", "NOT_FOUND"}, {"message", "no such path"}}}});
        }
        ++commits_;
        Json results = Json::array();
        for (std::size_t i = 0; i < request.jsonBody().value_or(Json::object()).value("writes", Json::array()).size();
             ++i) {
            results.push_back({{"updateTime", "2024-03-05T07:08:09Z"}});
        }
        co_return HttpResponse::json(200, Json{{"writeResults", results}, {"commitTime", "2024-03-05T07:08:09Z"}});
    }

    int commits_ = 0;
    // Declared last so that it is destroyed first: its handler uses `this` and the counter above.
    LoopbackHttpServer server_;
};

// Makes the cache database refuse to store documents, as a full or failing disk would, until cleared.
class CacheStoreFault {
public:
    // Uses a connection of its own, and needs the `documents` table to exist already, because a
    // trigger cannot be created on an absent table.
    explicit CacheStoreFault(const QString& folder)
    {
        const QByteArray path = QDir(folder).filePath(QStringLiteral("cache.sqlite")).toUtf8();
        EXPECT_EQ(sqlite3_open(path.constData(), &db_), SQLITE_OK);
        // Triggers belong to the database schema, so they also stop the connection the client
        // holds. Reads and the other tables keep working.
        run("CREATE TRIGGER refuse_insert BEFORE INSERT ON documents BEGIN SELECT RAISE(FAIL, 'disk I/O error'); END;"
            "CREATE TRIGGER refuse_update BEFORE UPDATE ON documents BEGIN SELECT RAISE(FAIL, 'disk I/O error'); END;");
    }
    // The triggers would outlast this connection in the file, so they are dropped before it
    // closes.
    ~CacheStoreFault()
    {
        clear();
        sqlite3_close(db_);
    }

    void clear() { run("DROP TRIGGER IF EXISTS refuse_insert; DROP TRIGGER IF EXISTS refuse_update;"); }

private:
    void run(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

    sqlite3* db_ = nullptr;
};

IdTokenProvider noToken()
{
    return []() -> QCoro::Task<std::string> { co_return std::string(); };
}

TEST(OutboxFlush, ACacheFailureWhileStoringACommitEndsTheFlushAndLaterCommitsGoThrough)
{
    QTemporaryDir folder;
    AcceptingServer server;
    FirestoreSettings settings;
    settings.baseUrl = server.url();
    settings.cacheFolder = folder.path();
    Firestore db(settings, noToken());
    ASSERT_EQ(db.pendingWriteCount(), 0u); // opens the cache
    // Attached before the first write, since a spy does not see earlier signals.
    QSignalSpy finished(&db, &Firestore::outboxFlushFinished);

    {
        // The block limits the fault to the first write; its end drops the triggers before the
        // second.
        CacheStoreFault fault(folder.path());
        // The server accepts this commit; the error arises when the result is stored locally, and
        // it reaches the caller.
        EXPECT_THROW(test::runTask(db.doc("members/m1").set(Map{{"name", Value("Ana")}})), std::runtime_error);
    }
    // The flush ended and told its waiters; the server has the write, so it is not sent again.
    ASSERT_EQ(finished.count(), 1); // else the next commit would wait for ever
    EXPECT_EQ(server.commits(), 1);
    EXPECT_EQ(db.pendingWriteCount(), 0u);

    test::runTask(db.doc("members/m2").set(Map{{"name", Value("Ivo")}}));
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(server.commits(), 2);
    // Reads from the cache, and the server answers reads with 404, so the value can only come from
    // what the second commit stored.
    const auto cached = test::runTask(db.doc("members/m2").get(Source::cache));
    ASSERT_TRUE(cached.exists());
    ASSERT_NE(cached.data().find("name"), nullptr);
    EXPECT_EQ(*cached.data().find("name"), Value("Ivo"));
}

TEST(OutboxFlush, RelaysWaitBesideTheWritesAcrossARunAndGoInOrderOnceTheirSenderTakesThem)
{
    QTemporaryDir folder;
    AcceptingServer server;
    FirestoreSettings settings;
    settings.baseUrl = server.url();
    settings.cacheFolder = folder.path();
    // Short, because the second half of the test relies on the client's own retry and never calls
    // for a flush.
    settings.outboxRetryMs = 20;
    {
        Firestore db(settings, noToken());
        db.enqueueRelay({"pass-update", "first"});
        db.enqueueRelay({"pass-update", "second"});
        db.enqueueRelay({"pass-update", "refused"});
        // No sender in this run: the relays wait, the write behind them does not.
        test::runTask(db.doc("members/m1").set(Map{{"name", Value("Ana")}}));
        EXPECT_EQ(server.commits(), 1);
        // The three relays still count as pending; the write that was queued behind them has gone.
        EXPECT_EQ(db.pendingWriteCount(), 3u);
    }
    std::vector<std::string> sent;
    // Makes the sender put off "first" a single time. Like `sent`, it is declared outside the
    // block because the sender captures it by reference and must not outlive it.
    bool firstHeld = false;
    {
        Firestore db(settings, noToken());
        db.setRelaySender("pass-update", [&](std::string payload) -> QCoro::Task<RelayDelivery> {
            sent.push_back(payload);
            if (payload == "first" && !firstHeld) {
                firstHeld = true;
                co_return RelayDelivery::later; // the service cannot take it now
            }
            // A refused relay leaves the queue just as a delivered one does, otherwise the count
            // below would stay at 1.
            co_return payload == "refused" ? RelayDelivery::refused : RelayDelivery::delivered;
        });
        QElapsedTimer waited;
        waited.start();
        // The time limit turns a stuck queue into a failed check instead of a hanging test.
        while (db.pendingWriteCount() > 0u && waited.elapsed() < 5000) {
            test::drainEvents(1);
        }
        EXPECT_EQ(db.pendingWriteCount(), 0u);
    }
    // "first" appears twice, for the postponed try and the retry, and "second" does not overtake
    // it in between.
    EXPECT_EQ(sent, (std::vector<std::string>{"first", "first", "second", "refused"}));
    EXPECT_EQ(server.commits(), 1) << "a relay is never committed to the document store";
    // A fresh client shows that the removals reached the disk.
    Firestore reopened(settings, noToken());
    EXPECT_EQ(reopened.pendingWriteCount(), 0u);
}

} // namespace
} // namespace merovin::firestore
