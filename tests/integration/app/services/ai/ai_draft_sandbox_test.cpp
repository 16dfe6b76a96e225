/*
 * Checks AI template drafting and the social account connection against the sandbox, from raw HTTP
 * answers up to the flow a screen would use. Each test signs in a new person, and the drafting
 * service, the connection service and direct requests all take their tokens from that login.
 * Drafts arrive as a stream of progress events that ends in a result or a failure, which the flow
 * turns into a stage, a text and a retry choice. Where a test needs a particular answer, it sets
 * it through the sandbox's admin calls before starting the flow, and is skipped on an external
 * sandbox.
 */
#include "app/config/auth_endpoints.h"
#include "app/providers/ai_draft_flow.h"
#include "app/services/ai/ai_template_service.h"
#include "app/services/auth/authed_http.h"
#include "app/services/integrations/meta_connection_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::test;

namespace {

struct Person {
    std::unique_ptr<auth::FirebaseAuth> auth;
    QString uid;

    AuthedHttp::IdTokenSource tokens() const
    {
        // The pointer leads to the login itself, not to this Person, so the token source stays
        // valid when a Person is moved, as happens when makePerson's result is assigned to
        // person_. It must not be used after the login is destroyed.
        auth::FirebaseAuth* signedIn = auth.get();
        return [signedIn]() -> QCoro::Task<std::optional<QString>> {
            co_return QString::fromStdString(co_await signedIn->getIdToken());
        };
    }
    AuthedHttp api() const { return AuthedHttp::collaborator(std::nullopt, tokens()); }
};

class AiDraftOnSandbox : public SandboxSuite {
protected:
    static void SetUpTestSuite()
    {
        // The sandbox is started once and shared by the tests of this suite, so its state carries
        // over from one to the next. A new person per test keeps scripts and connections apart.
        startSandbox(QStringLiteral("tests/integration/app/services/ai/social_seed.json"),
                     {QStringLiteral("--ai-frame-delay-ms"), QStringLiteral("0")});
    }

    void SetUp() override
    {
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        // Both addresses lead to the same sandbox service, so calls meant for the backend and for
        // the web app end up in one place.
        endpoints.webAppUrl = sandbox_->serviceUrl(BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        person_ = makePerson();
    }
    void TearDown() override { AuthEndpoints::resetForTesting(); }

    Person makePerson()
    {
        Person person;
        person.auth = newLogin(&person.uid);
        return person;
    }

    void admin(const QString& operation, const Json& body)
    {
        const HttpResponse answer = postAdmin(operation, body);
        // A failed admin call stops only this helper. The test goes on, and the status and body
        // printed here explain the failures that follow.
        ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    }

    void script(const Json& answer)
    {
        // The caller's answer is copied so that the uid can be added, which ties the script to
        // this test's person.
        Json body = answer;
        body["uid"] = person_.uid.toStdString();
        admin(QStringLiteral("aiScript"), body);
    }

    // Only the stall test passes a clock. The service gets it as a plain pointer, so the clock
    // must outlive the service.
    std::shared_ptr<AiTemplateService> ai(Clock* clock = nullptr) const
    {
        return std::make_shared<AiTemplateService>(
            nullptr, AiTemplateServiceOptions{.idTokens = person_.tokens(), .clock = clock});
    }

    Person person_;
};

AiDraftRequest website(QString url)
{
    // Language and pass type are fixed, so two requests differ only by their address.
    return {.locale = "en", .passType = "loyalty", .source = AiDraftSource::website, .url = std::move(url)};
}

QList<AiDraftEvent> eventsOf(AiTemplateService& service, const AiDraftRequest& request)
{
    QList<AiDraftEvent> events;
    // The task runs to its end before this function returns, so the callback may safely append to
    // a local list.
    runTask(service.generate(request, [&](const AiDraftEvent& event) { events.append(event); }));
    return events;
}

// A flow on the sandbox whose working draft is a plain loyalty draft.
std::unique_ptr<AiDraftFlow> flowOf(std::shared_ptr<AiTemplateService> ai, std::shared_ptr<MetaConnectionService> meta)
{
    // The callbacks build a new draft and language on each call, so no start of a flow sees what
    // an earlier one left behind.
    return std::make_unique<AiDraftFlow>(
        AiDraftFlow::Services{std::move(ai), std::move(meta)}, AiDraftFlowPolicy{}, [] { return TemplateDraft(); },
        [] { return QStringLiteral("en"); });
}

bool waitFor(const std::function<bool()>& condition)
{
    // This waits in real time for up to 10 seconds and keeps events running, which the network
    // replies need.
    return QTest::qWaitFor(condition, 10000);
}

} // namespace

TEST_F(AiDraftOnSandbox, DraftsExampleComFromItsHostTheSameWayEveryTime)
{
    auto service = ai();
    const QList<AiDraftEvent> events = eventsOf(*service, website("https://example.com"));
    QStringList types;
    for (const AiDraftEvent& event : events) {
        // The event is a variant. Only progress events have a type, so the result is left out of
        // this list and checked below as the last event.
        if (const auto* progress = std::get_if<AiDraftProgress>(&event)) {
            types.append(progress->type);
        }
    }
    // The whole sequence is compared, so an added, missing or swapped step fails the test.
    EXPECT_EQ(types, (QStringList{"reading_site", "found_assets", "looking", "designing", "tool", "revising", "done"}));
    ASSERT_TRUE(std::holds_alternative<AiDraftResult>(events.last()));
    const auto& result = std::get<AiDraftResult>(events.last());
    EXPECT_EQ(result.name, QStringLiteral("Example Rewards"));
    EXPECT_EQ(result.profileName, QStringLiteral("Example"));
    // The logo is asserted before it is indexed, because reading a missing key from a constant
    // Json object is not allowed.
    ASSERT_TRUE(result.pass.contains("logo"));
    const QString fileId = QString::fromStdString(result.pass["logo"]["fileId"].get<std::string>());
    // The result is laid over an empty draft, so the logo, link and stamps checked next can only
    // come from the result or from defaults.
    const TemplateDraft draft = aiPreviewDraft(result, TemplateDraft(), std::nullopt);
    EXPECT_EQ(draft.logo->fileId, fileId);
    EXPECT_EQ(draft.links.size(), 1u);
    EXPECT_GE(draft.stampCount, 6);

    // The file is the caller's and its preview address answers the image.
    const HttpResponse file = runTask(person_.api().get(QStringLiteral("/files/") + fileId));
    EXPECT_EQ(file.status, 200) << file.body.toStdString();
    HttpClient http;
    // The preview is fetched without the person's token, unlike the file above: its address alone
    // has to be enough, as for an image shown in a page.
    const HttpResponse image = runTask(http.get(QUrl(result.imagePreviews.at("logo"))));
    EXPECT_EQ(image.status, 200);
    EXPECT_TRUE(image.body.startsWith("\x89PNG"));

    // The same input gives the same bytes.
    const auto raw = [this] {
        // Each call uses a new client and asks for its headers again, and the full body is
        // returned unparsed. Equal results therefore mean that two separate requests gave the same
        // stream.
        HttpClient client;
        const HttpHeaders headers = runTask(person_.api().headers());
        return runTask(client.send(jsonCall("POST", QUrl(sandbox_->baseUrl() + "/api/ai/template-draft"),
                                            Json{{"url", "https://example.com"},
                                                 {"source", "website"},
                                                 {"passType", "loyalty"},
                                                 {"locale", "en"}},
                                            headers)))
            .body;
    };
    EXPECT_EQ(raw(), raw());
}

TEST_F(AiDraftOnSandbox, RefusesRequestsWithoutATokenOrWithABadBody)
{
    HttpClient http;
    const QUrl url(sandbox_->baseUrl() + "/api/ai/template-draft");
    // This body also lacks fields that the cases below show to be required, yet the answer is 401
    // and not 400. The token is checked before the body.
    EXPECT_EQ(runTask(http.postJson(url, Json{{"source", "website"}})).status, 401);
    const HttpHeaders headers = runTask(person_.api().headers());
    // Each body has one fault: a website without an address, a source that is not accepted, and no
    // pass type. A single failing case thus points to one rule.
    for (const Json& body : {Json{{"source", "website"}, {"passType", "loyalty"}, {"locale", "en"}},
                             Json{{"source", "tiktok"}, {"passType", "loyalty"}, {"locale", "en"}},
                             Json{{"url", "https://example.com"}, {"source", "website"}, {"locale", "en"}}}) {
        const HttpResponse answer = runTask(http.postJson(url, body, headers));
        EXPECT_EQ(answer.status, 400) << body.dump();
        // An unreadable answer becomes a null Json, whose error member is not a string, so the
        // check fails instead of throwing.
        EXPECT_TRUE(parseJson(answer.body).value_or(Json())["error"].is_string());
    }
}

// Scripted answers reach the flow's failure panel with the texts and retry choices of each case.
TEST_F(AiDraftOnSandbox, ScriptedAnswersGiveTheirTextsAndRetryChoices)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "needs the sandbox's admin endpoints";
    }
    struct Case {
        const char* name;
        Json script;
        QString text;
        bool canRetry;
        // Also right: the toolkit may take a chunked body cut before its last chunk for the body's end.
        QString orText = {};
    };
    // A refusal with a JSON error shows that error's own text, while an HTML page is not shown and
    // only its status is. The quota refusal and the error frame offer no retry; the busy server,
    // the streams that end early and the malformed result do.
    const QList<Case> cases = {
        {"quota", {{"status", 403}, {"body", R"({"error":"Quota reached"})"}}, "Quota reached", false},
        {"busy",
         {{"status", 503}, {"body", "<html>busy</html>"}, {"contentType", "text/html"}},
         "AI design failed (503).",
         true},
        {"error frame",
         {{"chunks", Json::array({{{"data", "data: {\"type\":\"error\"}\n\n"}}})}},
         "AI design failed.",
         false},
        {"progress only",
         {{"chunks", Json::array({{{"data", "data: {\"type\":\"reading_site\"}\n\n"}}})}},
         "The connection dropped before the design finished.",
         true},
        {"wrong member type",
         {{"chunks", Json::array({{{"data", "data: {\"type\":\"result\",\"draft\":{},\"rationale\":5}\n\n"}}})}},
         "Something went wrong. Please try again.",
         true},
        {"cut",
         {{"chunks", Json::array({{{"data", "data: {\"type\":\"designing\"}\n\n"}}})}, {"cut", true}},
         "Something went wrong. Please try again.",
         true,
         "The connection dropped before the design finished."},
    };
    // One flow runs all the cases, so from the second case on it starts out failed. The start call
    // must leave that stage at once, or the wait below would end early and read the previous
    // case's text.
    auto flow = flowOf(ai(), std::make_shared<MetaConnectionService>(person_.api()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script(c.script);
        flow->start(QStringLiteral("https://example.com"), AiDraftSource::website);
        ASSERT_TRUE(waitFor([&] { return flow->stage() == AiStage::failed; }));
        const QString text = flow->failureText();
        // An empty orText means there is no alternative. Without that test, an empty failure text
        // would match it and pass.
        EXPECT_TRUE(text == c.text || (!c.orText.isEmpty() && text == c.orText)) << text.toStdString();
        EXPECT_EQ(flow->canRetry(), c.canRetry);
    }
}

TEST_F(AiDraftOnSandbox, AStallEndsAfterTheIdleLimitAsARetryableFailure)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "needs the sandbox's admin endpoints";
    }
    // The idle limit runs on this clock, so the test need not wait for it in real time. It is
    // declared before the flow and so outlives the service that points to it.
    FakeClock clock;
    script({{"chunks", Json::array({{{"data", "data: {\"type\":\"reading_site\"}\n\n"}}})}, {"stall", true}});
    auto flow = flowOf(ai(&clock), std::make_shared<MetaConnectionService>(person_.api()));
    flow->start(QStringLiteral("https://example.com"), AiDraftSource::website);
    // Time moves only after the first frame has arrived. The stream is then known to be open and
    // silent, and the failure comes from the stall rather than from a slow start.
    ASSERT_TRUE(waitFor([&] { return flow->progressSteps() == QStringList{"reading_site"}; }));
    clock.advance(120000);
    ASSERT_TRUE(waitFor([&] { return flow->stage() == AiStage::failed; }));
    EXPECT_EQ(flow->failureText(), QStringLiteral("Something went wrong. Please try again."));
    EXPECT_TRUE(flow->canRetry());
}

// A fake browser that reads the authorise page and posts its form, as a person would.
MetaAuthSession postingBrowser(QList<QUrl>* opened)
{
    return [opened](QUrl address, QString) -> QCoro::Task<std::optional<QUrl>> {
        // Each address is noted, so a test can count how often the browser was opened and use the
        // state again later.
        opened->append(address);
        HttpClient browser;
        const HttpResponse page = co_await browser.get(address);
        EXPECT_EQ(page.status, 200);
        const QString state = QUrlQuery(address).queryItemValue(QStringLiteral("state"));
        QUrl form = address;
        // The state moves from the query to the form body, so the query is cleared and the form
        // goes to the bare address.
        form.setQuery(QString());
        const QueryItems fields{{QStringLiteral("state"), state}};
        QCoro::Task<HttpResponse> posting = browser.postForm(form, fields);
        const HttpResponse posted = co_await std::move(posting);
        EXPECT_EQ(posted.status, 200);
        // No return address is handed back. The connection has to be found even so, because the
        // posted form has already completed it on the server.
        co_return std::nullopt;
    };
}

TEST_F(AiDraftOnSandbox, ConnectsFacebookChoosesAPageAndDraftsFromIt)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "needs the sandbox's admin endpoints";
    }
    QList<QUrl> opened;
    auto meta = std::make_shared<MetaConnectionService>(person_.api(), postingBrowser(&opened));
    auto flow = flowOf(ai(), meta);
    flow->open();
    // Both parts are needed: loading may not have begun, or may have ended without an entry for
    // this source. The next lines read the connection without testing it again.
    ASSERT_TRUE(waitFor([&] { return !flow->connectionsLoading() && flow->connection(AiDraftSource::facebook); }));
    // Configured means the source can be connected; connected means this person has done so. A new
    // person has only the first.
    EXPECT_TRUE(flow->connection(AiDraftSource::facebook)->configured);
    EXPECT_FALSE(flow->connection(AiDraftSource::facebook)->connected);

    flow->connectSource(AiDraftSource::facebook);
    // Two pages and none chosen: the page choice follows at once.
    ASSERT_TRUE(waitFor([&] { return flow->stage() == AiStage::choosePage; }));
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(flow->pages().size(), 2u);
    EXPECT_EQ(flow->pages()[1].name, QStringLiteral("Kava Roastery"));

    // Choosing the page also starts the draft, with no separate start call. The preview must then
    // carry the name of page-2, the second of the two pages.
    runTask(flow->usePage(QStringLiteral("page-2")));
    ASSERT_TRUE(waitFor([&] { return flow->stage() == AiStage::preview; }));
    EXPECT_EQ(flow->result()->profileName, QStringLiteral("Kava Roastery"));
    EXPECT_EQ(flow->connection(AiDraftSource::facebook)->accountId, QStringLiteral("page-2"));

    // The sign-in state was single-use: posting it again is refused.
    HttpClient browser;
    // The address opened earlier still holds the state that the fake browser has posted once.
    // Sending it again and sending one that was never issued must both give 400.
    QUrl form = opened.first();
    const QString state = QUrlQuery(form).queryItemValue(QStringLiteral("state"));
    form.setQuery(QString());
    EXPECT_EQ(runTask(browser.postForm(form, {{"state", state}})).status, 400);
    EXPECT_EQ(runTask(browser.postForm(form, {{"state", "made-up"}})).status, 400);
    // A page that is not the account's is refused.
    EXPECT_THROW(runTask(meta->selectPage(QStringLiteral("page-9"))), MetaConnectionException);
}

TEST_F(AiDraftOnSandbox, AnExpiredConnectionAsksToReconnectWithoutARetry)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "needs the sandbox's admin endpoints";
    }
    QList<QUrl> opened;
    auto meta = std::make_shared<MetaConnectionService>(person_.api(), postingBrowser(&opened));
    // The connection has to exist before the admin call can mark it as expired, so connecting is
    // awaited first.
    runTask(meta->connect(AiDraftSource::instagram));
    admin(QStringLiteral("metaConnection"),
          {{"uid", person_.uid.toStdString()}, {"provider", "instagram"}, {"expired", true}});
    auto flow = flowOf(ai(), meta);
    // The address is empty because the draft is made from the connected account, not from a site.
    flow->start(QString(), AiDraftSource::instagram);
    // The failure and the connection list arrive separately. Waiting for the stage alone could
    // read the connection before its expired mark has been loaded.
    ASSERT_TRUE(waitFor([&] { return flow->stage() == AiStage::failed && !flow->connectionsLoading(); }));
    // Trying again would use the same expired connection, so no retry is offered and the mark
    // checked below is what tells the person to reconnect.
    EXPECT_FALSE(flow->canRetry());
    ASSERT_TRUE(flow->connection(AiDraftSource::instagram).has_value());
    EXPECT_TRUE(flow->connection(AiDraftSource::instagram)->expired);
}

TEST_F(AiDraftOnSandbox, ConnectRefusesAWebsiteBeforeAnyRequest)
{
    MetaConnectionService meta(person_.api(), [](QUrl, QString) -> QCoro::Task<std::optional<QUrl>> {
        // A website has no account to sign in to, so the error must come before the browser step.
        // Being called at all fails the test, even if the exception still follows.
        ADD_FAILURE() << "no browser for a website";
        co_return std::nullopt;
    });
    EXPECT_THROW(runTask(meta.connect(AiDraftSource::website)), MetaConnectionException);
}
