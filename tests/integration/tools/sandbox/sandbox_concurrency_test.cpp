/*
 * Runs twelve coroutines against one sandbox: six raise a shared counter and read it back, and six
 * overwrite a number in a pass of their own. One commit first creates the documents under a
 * freshly signed-up account, and the coroutines then share one client and that account's token.
 * They return their number of faults, which must all be zero. The stored values are read once more
 * at the end, because a lost write could leave the answers looking right.
 */
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "tests/support/sandbox_process.h"

#include <QCoroTask>
#include <gtest/gtest.h>
#include <vector>

namespace merovin {
namespace {

constexpr int kTasks = 6;
// With six tasks the counter has to end at 6 * 20 = 120, and the passes at "20".
constexpr int kRounds = 20;

// Kept as path segments. The commit URL takes the first five and replaces the last with
// "documents:commit", since the verb belongs to the same segment as "documents".
const QStringList kDocuments{
    QStringLiteral("v1"),        QStringLiteral("projects"),  QStringLiteral("merovin-sandbox"),
    QStringLiteral("databases"), QStringLiteral("(default)"), QStringLiteral("documents")};

std::string documentName(const std::string& path)
{
    return "projects/merovin-sandbox/databases/(default)/documents/" + path;
}

std::int64_t integerAt(const Json& value)
{
    // The integer travels as a JSON string, hence the parse. An object without the key gives -1,
    // which is below the counter's starting value of 0.
    return std::stoll(value.value("integerValue", "-1"));
}

// Raises the counter and reads it back, `rounds` times; counts reads that miss the write just answered
// or go back behind an earlier read.
QCoro::Task<int> raiseAndReadBack(HttpClient* client, HttpHeaders bearer, int rounds)
{
    const QUrl commit = client->url(kDocuments.mid(0, 5) + QStringList{QStringLiteral("documents:commit")});
    const QUrl counter = client->url(kDocuments + QStringList{QStringLiteral("members"), QStringLiteral("counter")});
    // The server does the adding, so the tasks never send a total of their own and cannot
    // overwrite one another's step. The same body serves all rounds.
    const Json raise = {
        {"writes", Json::array({{{"transform",
                                  {{"document", documentName("members/counter")},
                                   {"fieldTransforms",
                                    Json::array({{{"fieldPath", "n"}, {"increment", {{"integerValue", "1"}}}}})}}}}})}};
    int misses = 0;
    std::int64_t lastSeen = 0;
    for (int i = 0; i < rounds; ++i) {
        const HttpResponse raised = co_await client->postJson(commit, raise, bearer);
        const Json written = raised.jsonBody().value_or(Json::object());
        const std::int64_t raisedTo = integerAt(written["writeResults"][0]["transformResults"][0]);
        const HttpResponse read = co_await client->get(counter, bearer);
        const std::int64_t seen = integerAt(read.jsonBody().value_or(Json::object())["fields"]["n"]);
        // The read may be ahead of the write but not behind it. If this task raised the counter to
        // 7 and two others followed, 9 is fine and 6 is a miss. Equality would fail whenever
        // another task got in between.
        if (raised.status != 200 || read.status != 200 || seen < raisedTo || seen < lastSeen) {
            ++misses;
        }
        // Updated after a miss too, so one step back is not held against the reads that follow:
        // for 9, 7, 8 only the 7 is behind its predecessor.
        lastSeen = seen;
    }
    co_return misses;
}

// Counts `rounds` arrivals on its own pass through the pass API, each with the whole new count; counts refusals.
QCoro::Task<int> raiseArrivals(HttpClient* client, HttpHeaders bearer, std::string passId, int rounds)
{
    const QUrl pass = client->url({QStringLiteral("api"), QStringLiteral("pass")});
    int refused = 0;
    // The next patch waits for the answer to the last one, so the values arrive as 1, 2, 3 and the
    // final one must stay. The id is taken by value because the coroutine outlives the caller's
    // temporary string.
    for (int i = 0; i < rounds; ++i) {
        const Json body = {{"id", passId}, {"customFields", {{"membershipArrivals", std::to_string(i + 1)}}}};
        const HttpResponse answer = co_await client->patchJson(pass, body, bearer);
        refused += answer.status == 200 ? 0 : 1;
    }
    co_return refused;
}

// Awaits the tasks in order, which does not serialise them: a QCoro task starts running when it is
// created, so the others go on while one is awaited. Results keep the order of the input.
QCoro::Task<std::vector<int>> allOf(std::vector<QCoro::Task<int>> tasks)
{
    std::vector<int> results;
    for (auto& task : tasks) {
        const int result = co_await std::move(task);
        results.push_back(result);
    }
    co_return results;
}

TEST(SandboxConcurrency, WritesFromManyConnectionsAllCountAndReadsSeeEveryAnsweredWrite)
{
    test::SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << sandbox.errorString().toStdString();
    // Declared after the sandbox, so it is destroyed before the process object.
    HttpClient client{QUrl(sandbox.baseUrl())};
    const HttpResponse signedUp =
        QCoro::waitFor(client.postJson(client.url({QStringLiteral("identitytoolkit.googleapis.com"),
                                                   QStringLiteral("v1"), QStringLiteral("accounts:signUp")},
                                                  {{QStringLiteral("key"), sandbox.apiKey()}}),
                                       Json::object()));
    ASSERT_EQ(signedUp.status, 200) << signedUp.body.toStdString();
    const Json session = *signedUp.jsonBody();
    const std::string uid = session.value("localId", "");
    const HttpHeaders bearer{{"Authorization", "Bearer " + QByteArray::fromStdString(session.value("idToken", ""))}};

    const auto update = [](const std::string& path, const Json& fields) {
        return Json{{"update", {{"name", documentName(path)}, {"fields", fields}}}};
    };
    const Json owner = {{"stringValue", uid}};
    // Stored as a string, like the values raiseArrivals() sends and the final check compares.
    const Json arrivals = {{"mapValue", {{"fields", {{"membershipArrivals", {{"stringValue", "0"}}}}}}}};
    Json writes = Json::array({update("members/counter", {{"userId", owner}, {"n", {{"integerValue", "0"}}}})});
    for (int i = 0; i < kTasks; ++i) {
        writes.push_back(update("passes/p" + std::to_string(i), {{"userId", owner}, {"customFields", arrivals}}));
    }
    // Seven writes in one commit: the counter and six passes. They must exist before the tasks
    // start, as the tasks only change them.
    const Json setUp = {{"writes", writes}};
    const HttpResponse created = QCoro::waitFor(client.postJson(
        client.url(kDocuments.mid(0, 5) + QStringList{QStringLiteral("documents:commit")}), setUp, bearer));
    ASSERT_EQ(created.status, 200) << created.body.toStdString();

    std::vector<QCoro::Task<int>> tasks;
    for (int i = 0; i < kTasks; ++i) {
        // Both kinds are interleaved, so in a failed comparison an even index 2 * i is a counter
        // task and 2 * i + 1 is pass i; index 5 means p2.
        tasks.push_back(raiseAndReadBack(&client, bearer, kRounds));
        tasks.push_back(raiseArrivals(&client, bearer, "p" + std::to_string(i), kRounds));
    }
    const std::vector<int> faults = QCoro::waitFor(allOf(std::move(tasks)));
    EXPECT_EQ(faults, std::vector<int>(2 * kTasks, 0));

    const HttpResponse counter = QCoro::waitFor(
        client.get(client.url(kDocuments + QStringList{QStringLiteral("members"), QStringLiteral("counter")}), bearer));
    // Catches increments that were answered but lost, which the reads inside the tasks might not
    // show.
    EXPECT_EQ(integerAt((*counter.jsonBody())["fields"]["n"]), kTasks * kRounds);
    for (int i = 0; i < kTasks; ++i) {
        const QString id = QStringLiteral("p%1").arg(i);
        const HttpResponse pass =
            QCoro::waitFor(client.get(client.url(kDocuments + QStringList{QStringLiteral("passes"), id}), bearer));
        EXPECT_EQ(
            (*pass.jsonBody())["fields"]["customFields"]["mapValue"]["fields"]["membershipArrivals"]["stringValue"],
            std::to_string(kRounds))
            << id.toStdString();
    }
}

} // namespace
} // namespace merovin
