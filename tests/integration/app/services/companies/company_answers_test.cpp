/*
 * Checks how the company services turn back end answers into results and error texts, with a
 * loopback HTTP server playing the back end. A test puts the wanted answer into the fixture, runs
 * a service call to its end, and compares the returned value, the exception text or the recorded
 * request. The server's address goes into the process-wide endpoints before a test and is reset
 * after it, so the calls under test reach the server without being handed an address.
 */
#include "app/config/auth_endpoints.h"
#include "app/services/companies/certificate_upload.h"
#include "app/services/companies/company_lookup.h"
#include "app/services/companies/company_service.h"
#include "app/services/companies/stripe_service.h"
#include "platform/http/loopback_server.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace merovin::test {
namespace {

// The answers of a back end on 127.0.0.1 that says what the test tells it to, and the requests it got.
class CompanyAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The answer is copied when a request arrives, so a test can change answer_ between calls
        // without restarting the server.
        server_ = std::make_unique<LoopbackHttpServer>([this](HttpRequest request) -> QCoro::Task<HttpResponse> {
            requests_.push_back(request);
            HttpResponse answer = answer_;
            co_return answer;
        });
        // A failure here ends SetUp, and GoogleTest then leaves out the test body but still runs
        // TearDown.
        ASSERT_TRUE(server_->listen());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = server_->baseUrl().toString();
        AuthEndpoints::setForTesting(endpoints);
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    static AuthedHttp api() { return AuthedHttp::owner(QStringLiteral("key")); }

    // Runs the task to its end and gives the exception's text, or a fixed text when nothing is
    // thrown, so that an unexpected success shows up as a readable mismatch.
    static std::string failureOf(QCoro::Task<> task)
    {
        try {
            runTask(std::move(task));
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no failure";
    }

    std::unique_ptr<LoopbackHttpServer> server_;
    HttpResponse answer_ = HttpResponse::json(200, Json::object());
    std::vector<HttpRequest> requests_;
};

// Sets the answer through the reference before the request goes out. The referenced answer must
// outlive the task; body and status are copies kept by the coroutine.
QCoro::Task<> creating(Json body, int status, HttpResponse& answer)
{
    answer = HttpResponse::json(status, body);
    co_await CompanyService::createCompany(AuthedHttp::owner(QStringLiteral("key")), QStringLiteral("Kavana"));
}

TEST_F(CompanyAnswers, CreationNeedsTheNewIdAndCutsFailedBodies)
{
    answer_ = HttpResponse::json(201, {{"company", {{"id", "c-1"}}}});
    EXPECT_EQ(runTask(CompanyService::createCompany(api(), QStringLiteral("Kavana"))), QStringLiteral("c-1"));
    EXPECT_EQ(requests_.back().jsonBody(), (Json{{"name", "Kavana"}}));
    // An empty ID and an answer without a company both fail despite the 201, since the caller
    // would have no ID to go on with.
    for (const Json& body : {Json{{"company", {{"id", ""}}}}, Json{{"ok", true}}}) {
        EXPECT_EQ(failureOf(creating(body, 201, answer_)),
                  "The company was created, but the server didn't return its ID.");
    }
    // The body has 300 characters and the error keeps the first 200; the exact comparison catches
    // a cut at another length.
    answer_ = HttpResponse::text(500, QByteArray(300, 'x'));
    const std::string failure = failureOf([]() -> QCoro::Task<> {
        co_await CompanyService::createCompany(AuthedHttp::owner(QStringLiteral("key")), QStringLiteral("Kavana"));
    }());
    EXPECT_EQ(failure, "Request failed (500): " + std::string(200, 'x'));
}

TEST_F(CompanyAnswers, UploadFailuresCarryTheirCause)
{
    const auto upload = [](QByteArray bytes, QString company) -> QCoro::Task<> {
        co_await parsePkcs12(AuthedHttp::owner(QStringLiteral("key")), bytes, QStringLiteral("pw"), company);
    };
    // This case comes first, because the check for no requests holds only while no other upload
    // has been sent.
    EXPECT_EQ(failureOf(upload({}, QStringLiteral("c"))),
              "Failed to parse PKCS#12: Exception: Certificate data is empty");
    EXPECT_TRUE(requests_.empty()) << "nothing is sent for an empty file";
    answer_ = HttpResponse::text(500, QByteArray(300, 'y'));
    EXPECT_EQ(failureOf(upload("p12", QStringLiteral("a/b"))),
              "Failed to parse PKCS#12: Exception: HTTP 500: " + std::string(200, 'y'));
    // One request in all: the empty file sent none, and the 500 answer was not retried.
    ASSERT_EQ(requests_.size(), 1u);
    // The slash in "a/b" is escaped, so the ID stays one segment of the path.
    EXPECT_EQ(requests_[0].rawPath, "/api/company/a%2Fb/fiscalization");
    const Json sent = requests_[0].jsonBody().value_or(Json::object());
    // The three bytes "p12" give four Base64 characters with no padding.
    EXPECT_EQ(sent["p12Base64"], "cDEy");
    EXPECT_EQ(sent["password"], "pw");
    // A 200 answer still fails when it says success is false, and its error text is shown in place
    // of the body.
    answer_ = HttpResponse::json(200, {{"success", false}, {"error", "Wrong password"}});
    EXPECT_EQ(failureOf(upload("p12", QStringLiteral("c"))),
              "Failed to parse PKCS#12: Exception: HTTP 200: Wrong password");
}

TEST_F(CompanyAnswers, ConnectAddressFailuresNameTheAnswer)
{
    const auto connecting = []() -> QCoro::Task<> {
        co_await StripeService(nullptr, AuthedHttp::owner(QStringLiteral("key")))
            .getConnectUrl(QStringLiteral("test"), QStringLiteral("c"));
    };
    struct Case {
        HttpResponse answer;
        std::string failure;
    };
    // An empty address or a body that isn't JSON leaves only the status to report, while an error
    // text from the back end is shown without the status. A plain http address is refused even
    // with a 200.
    for (const Case& c : {Case{HttpResponse::json(200, {{"url", ""}}), "HTTP 200"},
                          Case{HttpResponse::json(400, {{"error", "No such company"}}), "No such company"},
                          Case{HttpResponse::text(502, "<html>"), "HTTP 502"},
                          Case{HttpResponse::json(200, {{"url", "http://evil.example/"}}),
                               "The back end named an address that is not secure"}}) {
        answer_ = c.answer;
        EXPECT_EQ(failureOf(connecting()), c.failure);
    }
    EXPECT_EQ(requests_.back().jsonBody(), (Json{{"mode", "test"}, {"companyId", "c"}}));
}

TEST_F(CompanyAnswers, LookupGivesNoneForRefusalsAndOddAnswers)
{
    // A refusal, a list in place of an object, unreadable text and a "found" that is not a boolean
    // all end in no value rather than an exception.
    for (const HttpResponse& answer :
         {HttpResponse::json(404, {{"found", false}}), HttpResponse::json(200, Json::array()),
          HttpResponse::text(200, "not json"), HttpResponse::json(200, {{"found", "yes"}})}) {
        answer_ = answer;
        EXPECT_FALSE(runTask(lookupCompany(api(), QStringLiteral("HR"), QStringLiteral("1"))).has_value());
    }
    // Here "found" is absent instead of wrongly typed, so the lookup does give a value; the fields
    // it can't read, such as a company sent as a list, stay empty.
    answer_ = HttpResponse::json(200, {{"taxId", "1"}, {"company", Json::array()}});
    const std::optional<CompanyLookup> found = runTask(lookupCompany(api(), QStringLiteral("HR"), QStringLiteral("1")));
    ASSERT_TRUE(found.has_value());
    EXPECT_FALSE(found->found.has_value());
    EXPECT_FALSE(found->legalName.has_value());
}

} // namespace
} // namespace merovin::test
