/*
 * Sends requests through the authenticated HTTP client to a loopback server and compares what
 * arrives: target, method, body and the order of the credential headers. The cases cover an owner
 * with an API key, a collaborator acting for an account and a person without one. Calls are stored
 * as functions in tables and run one at a time, with the record of requests cleared before each.
 * The last test turns this round and expects that nothing arrives when there is no token.
 */
#include "app/config/auth_endpoints.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "platform/http/loopback_server.h"
#include "platform/json/json.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using test::runTask;
using Fields = QList<std::pair<QByteArray, QByteArray>>;

// The names whose order and values the client decides; the transport adds its own around them.
const QList<QByteArray> kWatched = {"Content-Type", "Authorization", "X-Merovin-Account", "X-API-Key",
                                    "X-Merovin-Sign-In"};

// Walks the headers in the order received, so the result shows the order in which they were sent,
// and a header sent twice appears twice. Names are written as in kWatched, whatever case arrived.
// A multipart value is cut to its type because the boundary after it is generated and cannot be
// written into a table.
Fields watchedFields(const HttpRequest& request)
{
    Fields fields;
    for (const auto& [name, value] : request.headers.entries()) {
        for (const QByteArray& watched : kWatched) {
            if (name.compare(watched, Qt::CaseInsensitive) == 0) {
                fields.append({watched, value.startsWith("multipart/form-data") ? "multipart/form-data" : value});
            }
        }
    }
    return fields;
}

// A token source that exists but has nothing to give, as opposed to an empty function, which is no
// source at all.
QCoro::Task<std::optional<QString>> noToken()
{
    co_return std::nullopt;
}

// The app API on a loopback listener that records every request.
class AuthedHttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to succeed before baseUrl() is read below, and is fatal because the tests would
        // otherwise send their requests to an address where nobody listens.
        ASSERT_TRUE(server_.listen());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = server_.baseUrl().toString();
        AuthEndpoints::setForTesting(endpoints);
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    // Declared before the server, whose handler appends to it, so the list is still there while
    // the server is being destroyed.
    QList<HttpRequest> requests_;
    LoopbackHttpServer server_{[this](HttpRequest request) -> QCoro::Task<HttpResponse> {
        requests_.append(request);
        // The answer is the same 200 with an empty object for any request, so a call that fails
        // does so on the client's side.
        co_return HttpResponse::json(200, Json::object());
    }};
    std::shared_ptr<HttpClient> http_ = std::make_shared<HttpClient>();
};

TEST_F(AuthedHttpTest, EachModeSendsItsCredentialHeadersInOrder)
{
    const AuthedHttp owner = AuthedHttp::owner(QStringLiteral("key-1"), http_);
    const AuthedHttp acting =
        AuthedHttp::collaborator(QStringLiteral("acc-1"), AuthedHttp::fixedToken(QStringLiteral("tok-1")), http_);
    // Without an account the client sends its token but no X-Merovin-Account header. No HTTP
    // client is passed here, so the default one is used.
    const AuthedHttp person = AuthedHttp::collaborator(std::nullopt, AuthedHttp::fixedToken(QStringLiteral("tok-2")));
    // The call is a function, so its request is not started until the loop below has cleared the
    // list. The target includes the query in its encoded form.
    struct Case {
        const char* name;
        std::function<QCoro::Task<HttpResponse>()> call;
        QByteArray target;
        Fields fields;
    };
    const std::vector<Case> cases = {
        {"owner JSON",
         [&] {
             return owner.post(QStringLiteral("/plans"), Json{{"a", 1}});
         },
         "/api/plans",
         {{"Content-Type", "application/json"}, {"X-API-Key", "key-1"}}},
        {"collaborator with an account",
         [&] {
             // The space in "a b" arrives as %20. Content-Type is expected even though a get has
             // no body.
             return acting.get(QStringLiteral("/campaigns"),
                               AuthedHttp::Query{{QStringLiteral("t"), QStringLiteral("a b")}});
         },
         "/api/campaigns?t=a%20b",
         {{"Content-Type", "application/json"}, {"Authorization", "Bearer tok-1"}, {"X-Merovin-Account", "acc-1"}}},
        {"person, no JSON, own header last",
         [&] {
             // Turning json off removes the Content-Type header. A header set on the call itself
             // comes after the credentials.
             AuthedHttp::Call call;
             call.method = "POST";
             call.path = QStringLiteral("/auth/profile");
             call.json = false;
             call.headers.set("X-Merovin-Sign-In", "password");
             return person.send(std::move(call));
         },
         "/api/auth/profile",
         {{"Authorization", "Bearer tok-2"}, {"X-Merovin-Sign-In", "password"}}},
        {"owner multipart",
         [&] {
             // Here the API key comes before Content-Type, the reverse of the JSON calls, because
             // the type is only added with the multipart body.
             return owner.multipartPost(QStringLiteral("/auth/profile/photo"), {},
                                        {MultipartPart{"file", "x", "a.png", "image/png"}});
         },
         "/api/auth/profile/photo",
         {{"X-API-Key", "key-1"}, {"Content-Type", "multipart/form-data"}}},
    };
    for (const Case& c : cases) {
        requests_.clear();
        EXPECT_EQ(runTask(c.call()).status, 200) << c.name;
        // Fatal because first() below needs an entry; exactly one also shows that the call was not
        // repeated.
        ASSERT_EQ(requests_.size(), 1) << c.name;
        EXPECT_EQ(requests_.first().target, c.target) << c.name;
        EXPECT_EQ(watchedFields(requests_.first()), c.fields) << c.name;
    }
    // Reads the request left by the last pass of the loop, so the multipart case has to stay at
    // the end of the table.
    EXPECT_EQ(requests_.first().body.count("name=\"file\""), 1);
}

TEST_F(AuthedHttpTest, EachCallSendsItsBodyAsJsonTextAndABodylessCallNone)
{
    const AuthedHttp owner = AuthedHttp::owner(QStringLiteral("key-1"), http_);
    // Bodies are compared as text, so the members must arrive in this order and without spaces
    // between them.
    const Json body = {{"name", "Lobby"}, {"count", 2}};
    struct Case {
        const char* name;
        std::function<QCoro::Task<HttpResponse>()> call;
        QByteArray method;
        QByteArray body;
    };
    // delete_ takes an optional body: given one, it is sent as JSON, and without one the request
    // body is empty, as for get. The last case shows that setBody on a call gives the same text as
    // post does for the same value.
    const std::vector<Case> cases = {
        {"post", [&] { return owner.post(QStringLiteral("/x"), body); }, "POST", R"({"name":"Lobby","count":2})"},
        {"patch",
         [&] {
             return owner.patch(QStringLiteral("/x"), Json::array({1, "a"}));
         },
         "PATCH", R"([1,"a"])"},
        {"delete with a body",
         [&] {
             return owner.delete_(QStringLiteral("/x"), Json{{"phone", "+1"}});
         },
         "DELETE", R"({"phone":"+1"})"},
        {"delete without one", [&] { return owner.delete_(QStringLiteral("/x")); }, "DELETE", ""},
        {"get", [&] { return owner.get(QStringLiteral("/x")); }, "GET", ""},
        {"a call given a body",
         [&] {
             AuthedHttp::Call call;
             call.method = "PUT";
             call.path = QStringLiteral("/x");
             call.setBody(body);
             return owner.send(std::move(call));
         },
         "PUT", R"({"name":"Lobby","count":2})"},
    };
    for (const Case& c : cases) {
        requests_.clear();
        EXPECT_EQ(runTask(c.call()).status, 200) << c.name;
        ASSERT_EQ(requests_.size(), 1) << c.name;
        EXPECT_EQ(requests_.first().method, c.method) << c.name;
        EXPECT_EQ(requests_.first().body, c.body) << c.name;
    }
}

TEST_F(AuthedHttpTest, ACollaboratorCallWithoutATokenSendsNothing)
{
    // Nobody signed in to the clients' app (never initialised here).
    const CloudClients clients(FirebaseApp::instance());
    // Four ways to have no token: no source, a source that answers with nothing, an empty token
    // and a signed-out user. An empty token has to count as missing, or a bare "Bearer " would be
    // sent.
    const std::vector<std::pair<const char*, AuthedHttp>> clientsWithoutToken = {
        {"no source", AuthedHttp::collaborator(QStringLiteral("acc-1"), {}, http_)},
        {"no token", AuthedHttp::collaborator(QStringLiteral("acc-1"), noToken, http_)},
        {"empty token", AuthedHttp::collaborator(std::nullopt, AuthedHttp::fixedToken(QString()), http_)},
        {"signed out", clients.userApi(QStringLiteral("acc-1"))},
    };
    for (const auto& [name, client] : clientsWithoutToken) {
        // Each way of calling is tried, including headers(), which sends no request itself, so
        // that none of them can pass without a token.
        EXPECT_THROW(runTask(client.get(QStringLiteral("/x"))), AuthedHttpStateError) << name;
        EXPECT_THROW(runTask(client.post(QStringLiteral("/x"), Json::object())), AuthedHttpStateError) << name;
        EXPECT_THROW(runTask(client.multipartPost(QStringLiteral("/files"), {}, {})), AuthedHttpStateError) << name;
        EXPECT_THROW(runTask(client.headers()), AuthedHttpStateError) << name;
    }
    // The exception alone does not show when it was thrown; the empty list shows that no request
    // had gone out before it.
    EXPECT_TRUE(requests_.isEmpty());
    // An owner client needs only its key, so it can be made while nobody is signed in.
    EXPECT_TRUE(clients.ownerApi(QStringLiteral("key-1")).isOwner());
}

} // namespace
} // namespace merovin
