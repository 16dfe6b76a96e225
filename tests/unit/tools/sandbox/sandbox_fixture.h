/*
 * Runs the whole sandbox inside the test process and gives tests short calls for talking to it. A
 * request is built by requestOf, passed straight to the app's handler and waited for, so no socket
 * is involved. On top of that sit helpers for signing up, committing documents and running
 * queries, all on one fixed project and database. Derived fixtures must call this SetUp first,
 * since it creates the app that the helpers use.
 */
#pragma once

#include "platform/firebase/firestore/wire_format.h"
#include "tests/support/run_task.h"
#include "tools/sandbox/server/sandbox_app.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace merovin::sandbox::test {

// What later requests need of an account; idToken is the part that goes into their Authorization
// header.
struct SignedIn {
    std::string uid;
    QByteArray idToken;
    std::string refreshToken;
};

// A request as the listener hands it to the sandbox.
inline HttpRequest requestOf(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                             const QByteArray& idToken = {}, HttpHeaders headers = {})
{
    HttpRequest request;
    request.method = method;
    request.target = target;
    // Splits at the first question mark: "/a?b=1" gives the path "/a" and the query "b=1", and any
    // later question mark stays in the query. Without one, the whole target is the path.
    const qsizetype question = target.indexOf('?');
    request.rawPath = question < 0 ? target : target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
    // An empty token sends no Authorization header at all, which is how tests make a request that
    // is not signed in.
    if (!idToken.isEmpty())
        headers.set("Authorization", "Bearer " + idToken);
    if (!body.isEmpty()) {
        headers.set("Content-Type", "application/json");
        request.body = body;
    }
    request.headers = headers;
    return request;
}

// A sandbox in this process over a temporary data folder, with a clock that only moves when told.
class SandboxFixture : public ::testing::Test {
protected:
    static constexpr qint64 kStartMs = 1'767'607'200'000; // 2026-01-05T10:00:00Z

    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        SandboxOptions options;
        options.dataDirectory = folder_.path();
        options.passwordIterations = 1000;
        app_ = std::make_unique<SandboxApp>(options, std::make_unique<SandboxClock>(kStartMs));
        app_->setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
    }

    HttpResponse call(const QByteArray& method, const QByteArray& target, const Json& body = nullptr,
                      const QByteArray& idToken = {}, HttpHeaders headers = {})
    {
        // Null stands for no body, and then no Content-Type is set either. To send an empty JSON
        // object, pass Json::object().
        return callRaw(method, target, body.is_null() ? QByteArray() : toBytes(body), idToken, std::move(headers));
    }

    // The same with the body as bytes, for bodies no JSON value should be built for.
    HttpResponse callRaw(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                         const QByteArray& idToken = {}, HttpHeaders headers = {})
    {
        return merovin::test::runTask(app_->handle(requestOf(method, target, body, idToken, std::move(headers))));
    }

    // A body that is not JSON becomes null, so a test sees a wrong value and not an empty
    // optional.
    static Json json(const HttpResponse& response) { return response.jsonBody().value_or(Json()); }

    SignedIn signUp(const std::string& email, const std::string& password = "secret-pass")
    {
        const HttpResponse response = call("POST", "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=k",
                                           {{"email", email}, {"password", password}, {"returnSecureToken", true}});
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // If the reply lacks a member its string stays empty, and with an empty idToken the calls
        // that follow go out unsigned.
        EXPECT_EQ(response.status, 200) << response.body.toStdString();
        const Json body = json(response);
        return {body.value("localId", ""), QByteArray::fromStdString(body.value("idToken", "")),
                body.value("refreshToken", "")};
    }

    static QByteArray docs() { return "/v1/projects/p/databases/(default)/documents"; }
    // The resource name used inside documents and writes, while docs() is the URL path with its
    // leading "/v1/". Both must name the same project and database, or a commit and a later GET
    // would miss each other.
    static std::string name(const std::string& path) { return "projects/p/databases/(default)/documents/" + path; }

    // A commit update write of plain fields (encoded with the wire codec).
    static Json update(const std::string& path, const firestore::Map& fields)
    {
        return {{"update", {{"name", name(path)}, {"fields", firestore::encodeFields(fields)}}}};
    }

    // Sends all the writes in one request, in the order given. The overload below takes a JSON
    // array that is already built.
    HttpResponse commit(const QByteArray& idToken, std::initializer_list<Json> writes)
    {
        Json array = Json::array();
        for (const Json& write : writes)
            array.push_back(write);
        return commit(idToken, array);
    }
    HttpResponse commit(const QByteArray& idToken, const Json& writes)
    {
        return call("POST", docs() + ":commit", {{"writes", writes}}, idToken);
    }

    // A query of one collection: from, plus the given members.
    static Json queryOf(const char* collection, Json members = Json::object())
    {
        Json query = {{"from", Json::array({{{"collectionId", collection}}})}};
        // Members replace keys of the same name, so passing "from" would override the collection.
        query.update(members);
        return query;
    }

    HttpResponse runQuery(const QByteArray& idToken, const Json& structuredQuery)
    {
        return call("POST", docs() + ":runQuery", {{"structuredQuery", structuredQuery}}, idToken);
    }

    QByteArray adminKey() const { return app_->adminKey(); }
    QString dataDirectory() const { return folder_.path(); }

    // Held by pointer and open to derived tests, so that one can stop the sandbox with reset() and
    // start another on dataDirectory().
    std::unique_ptr<SandboxApp> app_;

private:
    QTemporaryDir folder_;
};

} // namespace merovin::sandbox::test
