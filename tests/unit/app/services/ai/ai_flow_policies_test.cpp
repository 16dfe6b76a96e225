/*
 * Runs AiDraftFlow under its two policies, the default one for the designer and WizardAiBranch's
 * for the wizard, and compares requests, stages and texts. Harness joins a real AiTemplateService
 * to a scripted loopback endpoint, and a scripted social client records its calls in order. A test
 * sets the answers, opens the flow, acts, waits for it to settle and then checks both the flow and
 * what the fakes recorded. The last test swaps the endpoint for held generations, to control the
 * order in which two runs finish.
 */
#include "app/models/template_wizard_rules.h"
#include "app/providers/ai_draft_flow.h"
#include "app/screens/mobile/template_wizard/ai/wizard_ai_branch.h"
#include "app/services/ai/ai_template_service.h"
#include "app/services/integrations/meta_connection_service.h"
#include "platform/async/completion.h"
#include "platform/http/loopback_server.h"
#include "tests/support/run_task.h"

#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// The AI endpoint on 127.0.0.1 answering each request with the next scripted answer.
class ScriptedEndpoint {
public:
    explicit ScriptedEndpoint(QList<HttpResponse> answers)
        : answers_(std::move(answers)), server_([this](HttpRequest request) -> QCoro::Task<HttpResponse> {
              bodies_.append(request.body);
              // Each request uses up one answer. A request beyond the script gets a 500, so an
              // unplanned call shows up as a failed draft and as an extra body.
              co_return answers_.isEmpty() ? HttpResponse::text(500, "no answer", "text/plain") : answers_.takeFirst();
          })
    {
        EXPECT_TRUE(server_.listen());
    }
    QUrl url() const { return QUrl(server_.baseUrl().toString() + QStringLiteral("/api/ai/template-draft")); }
    const QList<QByteArray>& bodies() const { return bodies_; }

private:
    QList<HttpResponse> answers_;
    QList<QByteArray> bodies_;
    // Declared last because its handler uses both lists: they exist before the server is built and
    // outlive it when the endpoint is destroyed.
    LoopbackHttpServer server_;
};

// The social client with scripted answers; it records what it was asked.
class ScriptedMeta : public MetaConnectionService {
public:
    ScriptedMeta() : MetaConnectionService(std::shared_ptr<CloudClients>()) {}
    QCoro::Task<MetaConnectionMap> status() override
    {
        calls.append(QStringLiteral("status"));
        MetaConnectionMap copy = answer; // co_return moves from an lvalue
        co_return copy;
    }
    QCoro::Task<> connect(AiDraftSource source) override
    {
        calls.append(QStringLiteral("connect ") + aiDraftSourceName(source));
        co_return;
    }
    QCoro::Task<std::vector<MetaPage>> pages() override
    {
        calls.append(QStringLiteral("pages"));
        std::vector<MetaPage> copy = listed;
        co_return copy;
    }
    QCoro::Task<> selectPage(QString pageId) override
    {
        calls.append(QStringLiteral("select ") + pageId);
        co_return;
    }
    // The tests change these between calls; each call hands out a copy, so one script can serve
    // several requests.
    MetaConnectionMap answer;
    std::vector<MetaPage> listed;
    QStringList calls;
};

HttpResponse stream(const QByteArray& frames)
{
    return HttpResponse::text(200, frames, "text/event-stream");
}

// The blank line at the end closes the event in the stream format. The design turns stamp
// collection off, so its subtype differs from the stamps the harness starts with, which lets a
// test tell whose subtype won.
const QByteArray kResult = R"(data: {"type":"result","draft":{"name":"Kava card","pass":{"useStampCollection":false}}}

)";

enum class Policy { designer, wizard };

AiDraftFlowPolicy policyOf(Policy policy)
{
    return policy == Policy::wizard ? WizardAiBranch::policy() : AiDraftFlowPolicy{};
}

// Owns everything a flow needs. The order of the members matters: the endpoint must be listening
// before the constructor body asks for its address, and the flow comes last, so it is destroyed
// before the draft that its callback reads.
struct Harness {
    Harness(Policy policy, QList<HttpResponse> answers) : endpoint(std::move(answers))
    {
        auto ai = std::make_shared<AiTemplateService>(
            nullptr, AiTemplateServiceOptions{.endpoint = endpoint.url(),
                                              .idTokens = []() -> QCoro::Task<std::optional<QString>> {
                                                  co_return QStringLiteral("id-token");
                                              }});
        working.subtype = LoyaltySubtype::stamps;
        // The flow gets the draft through a callback on this harness, so the harness must stay in
        // place while the flow lives.
        flow = std::make_unique<AiDraftFlow>(
            AiDraftFlow::Services{ai, meta}, policyOf(policy), [this] { return working; },
            [] { return QStringLiteral("en"); });
    }
    // Waits until no generation is running. It returns at once if none was started, and false if
    // one still runs after five seconds.
    bool settle()
    {
        return QTest::qWaitFor([&] { return flow->stage() != AiStage::generating; }, 5000);
    }

    ScriptedEndpoint endpoint;
    std::shared_ptr<ScriptedMeta> meta = std::make_shared<ScriptedMeta>();
    TemplateDraft working;
    std::unique_ptr<AiDraftFlow> flow;
};

TEST(AiFlowPolicies, TheDesignerAndTheWizardAskAndTellFailuresEachTheirWay)
{
    struct Case {
        const char* name;
        Policy policy;
        HttpResponse answer;
        QByteArray body;
        AiStage stage;
        QString text;
        bool canRetry;
    };
    // Bodies are compared byte for byte, so the order of the members counts as well. The wizard's
    // body differs by loyaltyKind, taken from the working draft's subtype.
    const QByteArray designerBody =
        R"({"url":"https://kava.example","source":"website","passType":"loyalty","locale":"en"})";
    const QByteArray wizardBody =
        R"({"url":"https://kava.example","source":"website","passType":"loyalty","loyaltyKind":"stamps","locale":"en"})";
    const HttpResponse busy = HttpResponse::text(503, "<html>busy</html>", "text/html");
    const HttpResponse errorFrame = stream("data: {\"type\":\"error\"}\n\n");
    const HttpResponse quota = HttpResponse::text(403, R"({"error":"Quota reached"})", "application/json");
    // The policies differ where the server gives no message of its own: on a 503 the designer
    // shows the status code and the wizard a general text. A message such as "Quota reached"
    // passes through both unchanged. The 503 can be retried, the 403 and the bare error frame
    // cannot.
    const QList<Case> cases = {
        {"designer result", Policy::designer, stream(kResult), designerBody, AiStage::preview, "", false},
        {"wizard result", Policy::wizard, stream(kResult), wizardBody, AiStage::preview, "", false},
        {"designer 503", Policy::designer, busy, designerBody, AiStage::failed, "AI design failed (503).", true},
        {"wizard 503", Policy::wizard, busy, wizardBody, AiStage::failed, "AI design failed. Please try again.", true},
        {"designer error frame", Policy::designer, errorFrame, designerBody, AiStage::failed, "AI design failed.",
         false},
        {"wizard error frame", Policy::wizard, errorFrame, wizardBody, AiStage::failed,
         "AI design failed. Please try again.", false},
        {"designer quota", Policy::designer, quota, designerBody, AiStage::failed, "Quota reached", false},
        {"wizard quota", Policy::wizard, quota, wizardBody, AiStage::failed, "Quota reached", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so that no answer, recorded body or stage carries over.
        Harness harness(c.policy, {c.answer});
        harness.flow->open();
        harness.flow->start(QStringLiteral("https://kava.example"), AiDraftSource::website);
        ASSERT_TRUE(harness.settle());
        // Exactly one request: the flow must not repeat a failed one by itself, not even the 503
        // that the user may retry.
        ASSERT_EQ(harness.endpoint.bodies().size(), 1);
        EXPECT_EQ(harness.endpoint.bodies()[0], c.body);
        EXPECT_EQ(harness.flow->stage(), c.stage);
        if (c.stage == AiStage::failed) {
            EXPECT_EQ(harness.flow->failureText(), c.text);
            EXPECT_EQ(harness.flow->canRetry(), c.canRetry);
        } else {
            // The wizard keeps its chosen subtype; the designer takes the design's.
            EXPECT_EQ(harness.flow->previewDraft()->subtype,
                      c.policy == Policy::wizard ? LoyaltySubtype::stamps : LoyaltySubtype::points);
        }
    }
}

// A configured connection with two pages. The two flags decide where a connect leads: to the page
// choice, to a draft or back to the source stage.
MetaConnection facebook(bool connected, bool needsSelection)
{
    MetaConnection connection;
    connection.provider = QStringLiteral("facebook");
    connection.configured = true;
    connection.connected = connected;
    connection.needsSelection = needsSelection;
    connection.pages = {{QStringLiteral("page-1"), QStringLiteral("Kava Bar"), std::nullopt, std::nullopt},
                        {QStringLiteral("page-2"), QStringLiteral("Kava Roastery"), std::nullopt, std::nullopt}};
    return connection;
}

TEST(AiFlowPolicies, AConnectLeadsToThePageChoiceOrToADraft)
{
    struct Case {
        const char* name;
        Policy policy;
        MetaConnection answer;
        AiStage stage;
        QStringList calls;
        bool pending;
    };
    // In each list the first status comes from open() and the second from the check after
    // connecting. For the page choice the wizard uses the pages in that status, while the designer
    // makes a further call to pages().
    const QList<Case> cases = {
        {"wizard, a page to choose",
         Policy::wizard,
         facebook(true, true),
         AiStage::choosePage,
         {"status", "connect facebook", "status"},
         false},
        {"wizard, connected",
         Policy::wizard,
         facebook(true, false),
         AiStage::preview,
         {"status", "connect facebook", "status"},
         false},
        // Not connected yet: the wizard checks once and stays; the designer waits for the browser.
        {"wizard, not yet",
         Policy::wizard,
         facebook(false, false),
         AiStage::source,
         {"status", "connect facebook", "status"},
         false},
        {"designer, a page to choose",
         Policy::designer,
         facebook(true, true),
         AiStage::choosePage,
         {"status", "connect facebook", "status", "pages"},
         false},
        {"designer, not yet",
         Policy::designer,
         facebook(false, false),
         AiStage::source,
         {"status", "connect facebook", "status"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness harness(c.policy, {stream(kResult)});
        // Must be set before open(), which already asks for the status.
        harness.meta->answer = {{QStringLiteral("facebook"), c.answer}};
        harness.meta->listed = c.answer.pages;
        harness.flow->open();
        // Lets the status request from open() finish first; a connect during it could share its
        // answer, and the recorded calls would differ.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !harness.flow->connectionsLoading(); }, 5000));
        test::runTask(harness.flow->connectMeta(AiDraftSource::facebook));
        ASSERT_TRUE(harness.settle());
        EXPECT_EQ(harness.flow->stage(), c.stage);
        EXPECT_EQ(harness.meta->calls, c.calls);
        // A source stays pending just for the designer that is not connected yet; the wizard has
        // finished after its one check.
        EXPECT_EQ(harness.flow->pendingSource().has_value(), c.pending);
        if (c.stage == AiStage::choosePage) {
            EXPECT_EQ(harness.flow->pages().size(), 2u);
        }
        if (c.stage == AiStage::preview) {
            EXPECT_EQ(harness.flow->lastSource(), AiDraftSource::facebook);
            // A social draft has no url member, because the source alone tells the server where to
            // read.
            EXPECT_EQ(harness.endpoint.bodies().last(),
                      R"({"source":"facebook","passType":"loyalty","loyaltyKind":"stamps","locale":"en"})");
        }
    }
}

TEST(AiFlowPolicies, ThePageSheetSavesTheChoiceAndStartsNoDraft)
{
    // No scripted answers: this test expects no draft request at all, and the empty list of bodies
    // at the end proves it.
    Harness harness(Policy::wizard, {});
    harness.meta->answer = {{QStringLiteral("facebook"), facebook(true, false)}};
    harness.flow->open();
    harness.meta->listed.clear();
    // An empty list gives no value and sets a notice, so the caller has no sheet to show, and the
    // stage stays as it was.
    EXPECT_FALSE(test::runTask(harness.flow->listPages()).has_value());
    EXPECT_EQ(harness.flow->notice(), QStringLiteral("No Facebook Pages found on that account."));
    EXPECT_EQ(harness.flow->stage(), AiStage::source);

    harness.meta->listed = facebook(true, false).pages;
    // Forgets the calls made so far, so the list below holds just listing, saving and the status
    // refresh that follows a save.
    harness.meta->calls.clear();
    ASSERT_EQ(test::runTask(harness.flow->listPages())->size(), 2u);
    test::runTask(harness.flow->savePage(QStringLiteral("page-2")));
    EXPECT_EQ(harness.meta->calls, (QStringList{"pages", "select page-2", "status"}));
    EXPECT_EQ(harness.flow->stage(), AiStage::source);
    EXPECT_TRUE(harness.endpoint.bodies().isEmpty());
}

TEST(AiFlowPolicies, LeavingByHandFromTheIntroOpensTheFirstPage)
{
    struct Case {
        bool startDesigner;
        int page;
        int expected;
    };
    // The page changes in one case: starting the designer from page 0 leads to page 1. Page 2
    // stays 2 whether or not the designer starts.
    for (const Case& c : {Case{true, 0, 1}, Case{false, 0, 0}, Case{true, 2, 2}, Case{false, 2, 2}}) {
        EXPECT_EQ(aiLeavePage(c.startDesigner, c.page), c.expected) << c.startDesigner << " " << c.page;
    }
}

// A generation that holds until released, then sends its own progress type.
class HeldAi : public AiTemplateService {
public:
    HeldAi() : AiTemplateService(nullptr) {}
    QCoro::Task<> generate(AiDraftRequest request, EventHandler onEvent) override
    {
        // Each run adds its own gate, so gates[0] belongs to the first run. The copy is needed
        // because a later run can make the vector grow and move its elements, which would leave a
        // reference dangling.
        const Completion<void> gate = gates.emplace_back();
        // The address serves as the event type, so a recorded step tells which run sent it.
        const QString type = request.url.value_or(QStringLiteral("social"));
        co_await gate.wait();
        onEvent(AiDraftProgress{type});
    }
    std::vector<Completion<void>> gates;
};

TEST(AiFlowPolicies, ASecondRunDropsTheLateEventsOfTheFirst)
{
    for (Policy policy : {Policy::designer, Policy::wizard}) {
        auto ai = std::make_shared<HeldAi>();
        AiDraftFlow flow(
            {ai, std::make_shared<ScriptedMeta>()}, policyOf(policy), [] { return TemplateDraft(); },
            [] { return QStringLiteral("en"); });
        flow.start(QStringLiteral("first"), AiDraftSource::website);
        flow.start(QStringLiteral("second"), AiDraftSource::website);
        // The older run is released first, so its event arrives while the second run is the
        // current one.
        ai->gates[0].complete();
        ai->gates[1].complete();
        // Neither run sends a result, so the current one ends as failed, and that marks the point
        // where both events have been handled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return flow.stage() == AiStage::failed; }, 5000));
        EXPECT_EQ(flow.progressSteps(), QStringList{"second"});
        EXPECT_EQ(flow.lastAddress(), QStringLiteral("second"));
    }
}

} // namespace
} // namespace merovin
