/*
 * Starts a sandbox process, signs up two accounts and lets the first store one member document,
 * then sends the second account's malformed, oversized or forbidden requests from a table. A row
 * holds the status it expects, and the process must still be running after the row, so a crash is
 * tied to the body that caused it. All requests go through the fixture's send(), which returns
 * only once the answer is there, so the rows run strictly one after another. At the end the owner
 * reads the document back to show that it still belongs to the same account.
 */
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_process.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace merovin {
namespace {

std::string repeated(const std::string& part, int times)
{
    std::string text;
    // Reserving the final size avoids regrowing the string during 30,000 or more appends. The
    // count must not be negative, because the cast would turn it into a huge size.
    text.reserve(part.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

class HostileBodiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp, and gtest then skips the test body, so the tests can
        // rely on a set client_ and documents_.
        ASSERT_TRUE(sandbox_.start()) << sandbox_.errorString().toStdString();
        client_ = std::make_unique<HttpClient>(QUrl(sandbox_.baseUrl()));
        documents_ = sandbox_.baseUrl().toStdString() + "/v1/projects/" + project() + "/databases/(default)/documents";
    }

    static std::string project() { return "merovin-sandbox"; }
    std::string name(const std::string& path) const
    {
        return "projects/" + project() + "/databases/(default)/documents/" + path;
    }

    // Waits for the answer before returning. An empty token leaves the Authorization header out,
    // which sign-up and the search rows need; the search rows pass their token through `headers`
    // instead.
    HttpResponse send(const QByteArray& method, const std::string& url, const std::string& body,
                      const std::string& token, HttpHeaders headers = {})
    {
        HttpCall call;
        call.method = method;
        // The URL is taken as already percent-encoded, so callers write bytes such as %FF or %00
        // in escaped form themselves.
        call.url = QUrl::fromEncoded(QByteArray::fromStdString(url));
        if (!token.empty())
            headers.set("Authorization", "Bearer " + QByteArray::fromStdString(token));
        headers.set("Content-Type", "application/json");
        call.headers = headers;
        call.body = QByteArray::fromStdString(body);
        return test::runTask(client_->send(std::move(call)));
    }

    // An anonymous sign-up is enough to reach every endpoint below.
    std::pair<std::string, std::string> signUp()
    {
        const HttpResponse answer =
            send("POST",
                 sandbox_.baseUrl().toStdString() +
                     "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=" + sandbox_.apiKey().toStdString(),
                 R"({"returnSecureToken":true})", {});
        // A fatal ASSERT cannot be used in a function that returns a value. A failed sign-up
        // therefore comes back as two empty strings when the body lacks the keys, and the test
        // asserts on the tokens itself.
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        const Json body = answer.jsonBody().value_or(Json::object());
        return {body.value("localId", ""), body.value("idToken", "")};
    }

    // Declared before client_, so the client is destroyed first, while the process object still
    // exists.
    test::SandboxProcess sandbox_;
    std::unique_ptr<HttpClient> client_;
    std::string documents_;
};

TEST_F(HostileBodiesTest, TheSandboxSurvivesEveryHostileBodyAndStillAnswersAPlainRead)
{
    if (sandbox_.isExternal())
        GTEST_SKIP() << "sends hostile bodies to the sandbox process only";
    const auto [ownerId, owner] = signUp();
    const auto [strangerId, stranger] = signUp();
    ASSERT_FALSE(owner.empty());
    ASSERT_FALSE(stranger.empty());
    // The rows with a bad document id reuse this body with the stranger's token. They expect 400
    // and not the 403 of the last row, so the answer has to be about the id.
    const std::string memberFields = R"({"fields":{"userId":{"stringValue":")" + ownerId + R"("}}})";
    ASSERT_EQ(send("PATCH", documents_ + "/members/m1", memberFields, owner).status, 200);

    const std::string commit = documents_ + ":commit";
    const std::string runQuery = documents_ + ":runQuery";
    const std::string search = sandbox_.baseUrl().toStdString() + "/1/indexes/members/query";
    // Leaves the body, the list, the write and the update open. `own` then opens the field map and
    // ends in a comma, so a row adds one more field and closes with "}}}]}": fields, update,
    // write, list, body.
    const std::string write = R"({"writes":[{"update":{"name":")" + name("members/h") + R"(","fields":)";
    // Names the sender as the owner of the new document, so that ownership gives no reason to
    // refuse the write and the extra field decides.
    const std::string own = R"({"userId":{"stringValue":")" + strangerId + R"("},)";
    const std::string fromMembers = R"({"structuredQuery":{"from":[{"collectionId":"members"}])";
    // The deep rows repeat an opening and a closing part equally often, which keeps the JSON
    // balanced at any depth. A map level opens three braces and closes with "}}}"; an array or
    // filter level opens two braces and a bracket and closes with "]}}".
    const struct {
        const char* what;
        QByteArray method;
        std::string url;
        // Several values lie just past a limit: latitude -90.5 against -90, or the first second
        // after the year 9999. The offset 4294967297 is 2^32 + 1, so a reader that cut it to 32
        // bits would see a harmless 1 and accept it.
        std::string body;
        // Not always a refusal: the huge search page is a valid request and expects 200, while
        // writing a note below the owner's member expects 403.
        int status;
    } hostile[] = {
        {"30,000 nested maps", "POST", commit,
         write + own + R"("f":)" + repeated(R"({"mapValue":{"fields":{"f":)", 30'000) + "null" +
             repeated("}}}", 30'000) + "}}}]}",
         400},
        {"30,000 nested arrays", "POST", commit,
         write + own + R"("f":)" + repeated(R"({"arrayValue":{"values":[)", 30'000) + repeated("]}}", 30'000) + "}}}]}",
         400},
        {"21 levels of maps", "POST", commit,
         write + own + R"("f":)" + repeated(R"({"mapValue":{"fields":{"f":)", 20) + R"({"nullValue":null})" +
             repeated("}}}", 20) + "}}}]}",
         400},
        {"30,000 nested filters", "POST", runQuery,
         fromMembers + R"(,"where":)" + repeated(R"({"compositeFilter":{"op":"AND","filters":[)", 30'000) +
             repeated("]}}", 30'000) + "}}",
         400},
        {"100,000 nested facet filters", "POST", search,
         R"({"facetFilters":)" + repeated("[", 100'000) + repeated("]", 100'000) + "}", 400},
        {"three levels of facet filters", "POST", search, R"({"facetFilters":[[["name:x"]]]})", 400},
        {"array in array", "POST", commit, write + own + R"("a":{"arrayValue":{"values":[{"arrayValue":{}}]}}}}}]})",
         400},
        {"latitude", "POST", commit, write + own + R"("g":{"geoPointValue":{"latitude":-90.5,"longitude":0}}}}}]})",
         400},
        {"year 10000", "POST", commit, write + own + R"("t":{"timestampValue":{"seconds":"253402300800"}}}}}]})", 400},
        {"nullValue other than null", "POST", commit, write + own + R"("n":{"nullValue":true}}}}]})", 400},
        {"empty field name", "POST", commit, write + own + R"("":{"nullValue":null}}}}]})", 400},
        {"reference into another project", "POST", commit,
         write + own + R"("r":{"referenceValue":"projects/x/databases/(default)/documents/members/m1"}}}}]})", 400},
        {"id with %FF", "PATCH", documents_ + "/members/id%FFx", memberFields, 400},
        {"id with %FE", "PATCH", documents_ + "/members/id%FEx", memberFields, 400},
        {"id with NUL", "PATCH", documents_ + "/members/a%00b", memberFields, 400},
        {"offset past 32 bits", "POST", runQuery, fromMembers + R"(,"offset":4294967297}})", 400},
        {"search page past 32 bits", "POST", search, R"({"page":4294967296,"hitsPerPage":1})", 200},
        {"a note below another account's member", "PATCH", documents_ + "/members/m1/notes/n1",
         R"({"fields":{"userId":{"stringValue":")" + strangerId + R"("}}})", 403},
    };
    for (const auto& c : hostile) {
        const bool isSearch = c.url == search;
        const HttpResponse answer =
            send(c.method, c.url, c.body, isSearch ? std::string() : stranger,
                 isSearch ? HttpHeaders{{"X-Merovin-Id-Token", QByteArray::fromStdString(stranger)}} : HttpHeaders{});
        // A wrong status does not stop the loop, so one run reports all the rows that differ. The
        // ASSERT below does stop it, since the later rows would have no process to talk to.
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body.left(300).toStdString();
        ASSERT_TRUE(sandbox_.isRunning()) << c.what << " ended the sandbox: " << sandbox_.standardError().toStdString();
    }
    // A refusal and a missing document look the same to the stranger.
    EXPECT_EQ(send("GET", documents_ + "/members/m1", {}, stranger).status, 404);
    // This id is never written by the test. If the two answers differed, the stranger could tell
    // that m1 exists.
    EXPECT_EQ(send("GET", documents_ + "/members/none", {}, stranger).status, 404);

    const HttpResponse read = send("GET", documents_ + "/members/m1", {}, owner);
    ASSERT_EQ(read.status, 200) << read.body.toStdString();
    // A body that is not JSON becomes null here, so the lookup ends in a failed comparison.
    EXPECT_EQ(read.jsonBody().value_or(Json())["fields"]["userId"]["stringValue"], ownerId);
}

} // namespace
} // namespace merovin
