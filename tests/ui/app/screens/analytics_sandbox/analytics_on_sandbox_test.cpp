/*
 * Runs the loyalty and template analytics screens against a sandbox process that is started once
 * for the whole suite and shared through a static pointer. Before each test the API endpoint is
 * pointed at that process and a fresh window is built. The test adds a screen to the window's
 * layout, waits for content or failure, then looks up sections by object name. Real requests are
 * in flight, so waiting uses wall time and not a fake clock.
 */
#include "app/config/auth_endpoints.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/screens/analytics/loyalty_analytics_screen.h"
#include "app/screens/analytics/template_analytics_screen.h"
#include "app/services/analytics/analytics_service.h"
#include "tests/support/event_pump.h"
#include "tests/support/sandbox_process.h"

#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Both analytics screens against the sandbox seeded with the demo business, signed in with the owner's key.
class AnalyticsOnSandboxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sandbox_ = new test::SandboxProcess();
        test::SandboxProcessOptions options;
        options.seedFile = QStringLiteral("tools/sandbox/seed/demo_business.json");
        if (!sandbox_->start(options)) {
            ADD_FAILURE() << "the sandbox did not start: " << sandbox_->errorString().toStdString();
        }
    }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }
    void SetUp() override
    {
        // A failed start only records a failure in the suite setup, so this check is what keeps
        // each test body from running without a sandbox. TearDown still runs afterwards, and
        // deleting the null window is harmless.
        ASSERT_TRUE(sandbox_ && sandbox_->isRunning());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        window_ = new QWidget;
        window_->resize(760, 2400);
        auto* scope = new MerovinDesktopScope(new QWidget, window_);
        scope->setGeometry(window_->rect());
        new QVBoxLayout(scope->child());
        content_ = scope->child();
        window_->show();
    }
    void TearDown() override
    {
        // The window goes first, so its screens are destroyed while the sandbox endpoint is still
        // set. Events left over from them are drained last.
        delete window_;
        AuthEndpoints::resetForTesting();
        test::drainEvents(2);
    }
    AnalyticsScreenServices services()
    {
        AnalyticsScreenServices s;
        s.reports.service = []() -> std::optional<AnalyticsService> {
            return AnalyticsService(AuthedHttp::owner(QStringLiteral("sandbox-demo-pass-api-key")));
        };
        s.readRange = [] { return std::optional<QString>(QStringLiteral("90d")); };
        s.reports.timeZone = [] { return std::optional<QString>(QStringLiteral("Europe/Zagreb")); };
        return s;
    }
    bool shown(const char* name) const
    {
        QWidget* widget = window_->findChild<QWidget*>(QString::fromLatin1(name));
        // A missing widget, a hidden one (or one with a hidden ancestor) and one laid out with no
        // area all count as not shown.
        return widget && widget->isVisible() && !widget->rect().isEmpty();
    }
    bool waitForContent() const
    {
        QElapsedTimer timer;
        timer.start();
        // Either outcome ends the wait, so a screen that fails to load returns false at once
        // instead of using up the ten seconds.
        while (!shown("analyticsContent") && !shown("analyticsFailed")) {
            if (timer.elapsed() > 10000) {
                return false;
            }
            QTest::qWait(10);
        }
        test::drainEvents(2);
        return shown("analyticsContent");
    }

    static test::SandboxProcess* sandbox_;
    QWidget* window_ = nullptr;
    QWidget* content_ = nullptr;
};

test::SandboxProcess* AnalyticsOnSandboxTest::sandbox_ = nullptr;

TEST_F(AnalyticsOnSandboxTest, TheDemoLoyaltyCardDrawsEverySection)
{
    content_->layout()->addWidget(new LoyaltyAnalyticsScreen(QStringLiteral("demo-loyalty"), services()));
    ASSERT_TRUE(waitForContent());
    for (const char* section : {"sectionActOn", "sectionActivity", "sectionPeak", "sectionJourney", "sectionWallet",
                                "sectionRewards", "sectionRetention", "sectionTopMembers", "sectionLocations"}) {
        EXPECT_TRUE(shown(section)) << section;
    }
    EXPECT_GE(window_->findChildren<QWidget*>(QStringLiteral("kpiTile")).size(), 6);
}

TEST_F(AnalyticsOnSandboxTest, TheDemoMembershipDrawsItsSections)
{
    content_->layout()->addWidget(new TemplateAnalyticsScreen({QStringLiteral("demo-membership")}, services()));
    ASSERT_TRUE(waitForContent());
    for (const char* section :
         {"sectionActivity", "sectionPeak", "sectionPlans", "sectionWallet", "sectionLocations"}) {
        EXPECT_TRUE(shown(section)) << section;
    }
}

} // namespace
