/*
 * Drives AiDraftFlow with fake services that pause on a gate, so a test decides when a request or
 * a generation ends. One test overlaps two connection refreshes, the other cancels a run and then
 * retries it. Results arrive through the event loop, so the tests wait with QTest after opening a
 * gate.
 */
#include "app/providers/ai_draft_flow.h"
#include "app/services/ai/ai_template_service.h"
#include "app/services/integrations/meta_connection_service.h"
#include "platform/async/completion.h"
#include "tests/support/run_task.h"

#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A status that answers when the test says so, counting the requests.
class HeldMeta : public MetaConnectionService {
public:
    HeldMeta() : MetaConnectionService(std::shared_ptr<CloudClients>()) {}
    QCoro::Task<MetaConnectionMap> status() override
    {
        ++requests;
        // The coroutine waits on its own copy, which shares its state with the member: completing
        // the member later wakes this wait.
        const Completion<void> gate = release;
        co_await gate.wait();
        MetaConnection facebook;
        facebook.provider = QStringLiteral("facebook");
        facebook.configured = true;
        co_return MetaConnectionMap{{QStringLiteral("facebook"), facebook}};
    }
    int requests = 0;
    Completion<void> release;
};

// A generation that sends its events and ends when the test says so.
class HeldAi : public AiTemplateService {
public:
    HeldAi() : AiTemplateService(nullptr) {}
    QCoro::Task<> generate(AiDraftRequest, EventHandler onEvent) override
    {
        // Sent before the first wait, so the step is already visible when start() returns and the
        // test can check it without running the event loop.
        onEvent(AiDraftProgress{QStringLiteral("reading_site")});
        // The copy ties this run to the gate present at the call, so the test can put a new gate
        // in the member for the next run.
        const Completion<void> gate = end;
        co_await gate.wait();
    }
    Completion<void> end;
};

TEST(AiDraftFlow, ARefreshAskedWhileOneRunsSharesItsAnswer)
{
    auto meta = std::make_shared<HeldMeta>();
    AiDraftFlow flow(
        {std::make_shared<HeldAi>(), meta}, {}, [] { return TemplateDraft(); }, [] { return QStringLiteral("en"); });
    bool firstDone = false;
    bool secondDone = false;
    std::optional<MetaConnection> seenBySecond;
    TaskScope scope(QStringLiteral("Test"));
    scope.start([&]() -> QCoro::Task<> {
        co_await flow.refreshConnections();
        firstDone = true;
    });
    scope.start([&]() -> QCoro::Task<> {
        co_await flow.refreshConnections();
        seenBySecond = flow.connection(AiDraftSource::facebook);
        secondDone = true;
    });
    // Both tasks are now suspended behind the one closed gate, so the second refresh really
    // overlaps the first.
    EXPECT_TRUE(flow.connectionsLoading());
    meta->release.complete();
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstDone && secondDone; }, 5000));
    EXPECT_EQ(meta->requests, 1);
    ASSERT_TRUE(seenBySecond.has_value());
    EXPECT_TRUE(seenBySecond->configured);
    EXPECT_FALSE(flow.connectionsLoading());
}

TEST(AiDraftFlow, AnEndAfterCancellingChangesNothingAndAnEarlyEndIsADroppedConnection)
{
    auto ai = std::make_shared<HeldAi>();
    AiDraftFlow flow(
        {ai, std::make_shared<HeldMeta>()}, {}, [] { return TemplateDraft(); }, [] { return QStringLiteral("en"); });
    flow.open();
    flow.start(QStringLiteral("https://example.com"), AiDraftSource::website);
    EXPECT_EQ(flow.stage(), AiStage::generating);
    EXPECT_EQ(flow.progressSteps(), QStringList{"reading_site"});
    flow.cancel();
    EXPECT_EQ(flow.stage(), AiStage::source);
    ai->end.complete();
    // Runs the event loop for a moment, so the cancelled run can finish and any wrong stage change
    // would show.
    QTest::qWait(20);
    EXPECT_EQ(flow.stage(), AiStage::source);

    // The first gate is already complete and would not hold a run. The new one must be in place
    // before retry(), because generate() copies it when called.
    ai->end = Completion<void>();
    flow.retry();
    ai->end.complete();
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow.stage() == AiStage::failed; }, 5000));
    EXPECT_EQ(flow.failureText(), QStringLiteral("The connection dropped before the design finished."));
    EXPECT_TRUE(flow.canRetry());
}

} // namespace
} // namespace merovin
