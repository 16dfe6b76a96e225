#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/outbox_rules.h"
#include "platform/http/loopback_server.h"
#include "platform/json/json.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace merovin::firestore {
namespace {

// An unsigned ID token for `uid`, shaped as the identity service issues them.
std::string tokenFor(const std::string& uid)
{
    const auto part = [](const Json& json) {
        return QByteArray::fromStdString(json.dump())
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
            .toStdString();
    };
    return part(Json{{"alg", "none"}}) + "." + part(Json{{"user_id", uid}, {"sub", uid}}) + ".sig";
}

// A document store on 127.0.0.1 that answers commits with a chosen status and notes whose token each
// commit carried ("" without one).
class CommitRecorder {
public:
    CommitRecorder() : server_([this](HttpRequest request) { return answer(std::move(request)); })
    {
        EXPECT_TRUE(server_.listen());
    }

    QString url() const { return server_.baseUrl().toString(); }
    const std::vector<std::string>& senders() const { return senders_; }
    void answerWith(int status, std::string code) { status_ = status, code_ = std::move(code); }

private:
    QCoro::Task<HttpResponse> answer(HttpRequest request)
    {
        QByteArray bearer = request.header("Authorization");
        bearer.replace("Bearer ", "");
        senders_.push_back(tokenUserId(bearer.toStdString()));
        if (status_ != 200) {
            co_return HttpResponse::json(status_, Json{{"error", {{"status", code_}, {"message", "refused"}}}});
        }
        Json results = Json::array();
        for (std::size_t i = 0; i < request.jsonBody().value_or(Json::object()).value("writes", Json::array()).size();
             ++i) {
            results.push_back({{"updateTime", "2024-03-05T07:08:09Z"}});
        }
        co_return HttpResponse::json(200, Json{{"writeResults", results}, {"commitTime", "2024-03-05T07:08:09Z"}});
    }

    int status_ = 200;
    std::string code_;
    std::vector<std::string> senders_;
    LoopbackHttpServer server_;
};

// Messages of the outbox's log area, while it lives.
class OutboxLogCapture {
public:
    OutboxLogCapture()
    {
        messages().clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (context.category && QByteArrayView(context.category) == "merovin.outbox") {
                messages().append(text);
            }
        });
    }
    ~OutboxLogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& messages()
    {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler previous_ = nullptr;
};

// One desk: the signed-in user (empty: nobody), whose token the client gets, and restarts of the client
// on the same cache folder.
class OutboxOwner : public ::testing::Test {
protected:
    std::unique_ptr<Firestore> start(const QString& folder = {})
    {
        FirestoreSettings settings;
        settings.baseUrl = server_.url();
        settings.cacheFolder = folder.isEmpty() ? folder_.path() : folder;
        settings.outboxRetryMs = 3'600'000; // flushes are started by the test
        return std::make_unique<Firestore>(
            settings,
            [this]() -> QCoro::Task<std::string> {
                const std::string token = tokenUser_.empty() ? std::string() : tokenFor(tokenUser_);
                co_return token;
            },
            [this] { return user_; });
    }
    void signIn(const std::string& uid) { user_ = tokenUser_ = uid; }
    // Queues a write of the signed-in user while the server is unavailable.
    void queueWhileOffline(Firestore& db, const std::string& path)
    {
        server_.answerWith(503, "UNAVAILABLE");
        test::runTask(db.doc(path).set(Map{{"by", Value(user_)}}));
        server_.answerWith(200, "");
    }

    QTemporaryDir folder_;
    CommitRecorder server_;
    std::string user_;      // whose uid the client is told
    std::string tokenUser_; // whose token the client gets
};

TEST_F(OutboxOwner, AWriteWaitsWhileNobodyOrAnotherUserIsSignedInAndGoesWithItsOwnersToken)
{
    signIn("ana");
    queueWhileOffline(*start(), "members/m1");

    // A restart with nobody signed in sends nothing.
    signIn("");
    auto db = start();
    test::runTask(db->flushOutbox());
    EXPECT_TRUE(server_.senders().size() == 1 && server_.senders()[0] == "ana"); // only the first, failed try
    EXPECT_EQ(db->pendingWriteCount(), 1u);

    // Another user: their own write goes, Ana's waits and stays out of their view.
    signIn("ivo");
    db->userChanged();
    test::runTask(db->doc("members/m2").set(Map{{"by", Value("ivo")}}));
    EXPECT_EQ(server_.senders(), (std::vector<std::string>{"ana", "ivo"}));
    EXPECT_EQ(db->pendingWriteCount(), 1u);
    const auto seen = db->localDocumentSnapshot(*ResourcePath::tryParse("members/m1"), true, false);
    ASSERT_TRUE(seen.has_value());
    EXPECT_FALSE(seen->exists());

    // Ana signs in again: her write goes with her token.
    signIn("ana");
    db->userChanged();
    test::runTask(db->flushOutbox());
    EXPECT_EQ(server_.senders(), (std::vector<std::string>{"ana", "ivo", "ana"}));
    EXPECT_EQ(db->pendingWriteCount(), 0u);
}

TEST_F(OutboxOwner, ATokenOfAnotherUserNeverCarriesTheWrite)
{
    signIn("ana");
    auto db = start();
    queueWhileOffline(*db, "members/m1");
    tokenUser_ = "ivo"; // a sign-in of Ivo under way: his token is out, the user not yet switched
    test::runTask(db->flushOutbox());
    EXPECT_EQ(server_.senders().size(), 1u);
    EXPECT_EQ(db->pendingWriteCount(), 1u);
}

TEST_F(OutboxOwner, OnlyAFinalRefusalForTheOwnerDropsTheWriteAndTheDropIsLogged)
{
    struct Case {
        int status;
        const char* code;
        bool dropped;
    };
    const Case cases[] = {
        {403, "PERMISSION_DENIED", true}, {400, "INVALID_ARGUMENT", true}, {401, "UNAUTHENTICATED", false},
        {500, "INTERNAL", false},         {503, "UNAVAILABLE", false},     {429, "RESOURCE_EXHAUSTED", false},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        signIn("ana");
        auto db = start(folder.path());
        queueWhileOffline(*db, "members/m1");
        OutboxLogCapture log;
        server_.answerWith(c.status, c.code);
        test::runTask(db->flushOutbox());
        EXPECT_EQ(db->pendingWriteCount(), c.dropped ? 0u : 1u) << c.code;
        const QString logged = OutboxLogCapture::messages().join('\n');
        EXPECT_EQ(logged.contains(QStringLiteral("dropped")), c.dropped) << logged.toStdString();
        if (c.dropped) {
            EXPECT_TRUE(logged.contains(QStringLiteral("ana")) && logged.contains(QStringLiteral("members/m1")))
                << logged.toStdString();
        }
    }
}

// Runs SQL on a cache database of its own connection.
void runSql(const QString& folder, const std::string& sql, std::string* firstValue = nullptr)
{
    sqlite3* db = nullptr;
    const QByteArray path = QDir(folder).filePath(QStringLiteral("cache.sqlite")).toUtf8();
    ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    const auto keep = [](void* out, int, char** values, char**) {
        if (out && values[0]) {
            *static_cast<std::string*>(out) = values[0];
        }
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), keep, firstValue, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

TEST_F(OutboxOwner, WritesQueuedBeforeOwnersWereRecordedGoWithTheNextSignedInUser)
{
    signIn("ana");
    std::string writes;
    {
        auto db = start();
        queueWhileOffline(*db, "members/m1");
    }
    runSql(folder_.path(), "SELECT writes FROM outbox", &writes);
    ASSERT_FALSE(writes.empty());
    // The table as an earlier version left it: no owner column.
    QTemporaryDir earlier;
    runSql(earlier.path(), "CREATE TABLE outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, writes TEXT NOT NULL);"
                           "INSERT INTO outbox (writes) VALUES ('" +
                               writes + "');");

    signIn("");
    auto db = start(earlier.path());
    test::runTask(db->flushOutbox());
    EXPECT_EQ(db->pendingWriteCount(), 1u);
    signIn("ivo");
    db->userChanged();
    test::runTask(db->flushOutbox());
    EXPECT_EQ(server_.senders().back(), "ivo");
    EXPECT_EQ(db->pendingWriteCount(), 0u);
}

} // namespace
} // namespace merovin::firestore
