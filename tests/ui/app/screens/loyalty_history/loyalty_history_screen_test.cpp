#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/providers/account_source.h"
#include "app/screens/mobile/loyalty_history_screen.h"
#include "app/widgets/activity/activity_event_tile.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_process.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace merovin;
using test::runTask;

namespace {

const QString kOwner = QStringLiteral("h-owner");

template <typename Done>
bool waitFor(Done done, int limitMs = 8000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        test::drainEvents(1);
    }
    return done();
}

QCoro::Task<QString> deviceIdTask(QString id)
{
    co_return id;
}

// The history page over the sandbox's seeded owner: events of two desks and two accounts.
class LoyaltyHistoryScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sandbox_ = new test::SandboxProcess();
        test::SandboxProcessOptions options;
        options.seedFile = QStringLiteral("tests/ui/app/screens/loyalty_history/loyalty_history_seed.json");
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
        ASSERT_TRUE(sandbox_ && sandbox_->isRunning());
        auth_ = std::make_unique<auth::FirebaseAuth>(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(test::BackendService::auth), sandbox_->apiKey()),
            nullptr);
        runTask(auth_->signInWithEmailAndPassword("owner@history.merovin.test", "owner-pass-1"));
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(test::BackendService::documents);
        settings.requestTimeoutMs = 3000;
        settings.pollIntervalMs = 200;
        db_ = std::make_unique<firestore::Firestore>(settings, auth_->idTokenProvider());
        account_.setState(AccountState{kOwner, std::nullopt, kOwner, false, {}});
    }
    void TearDown() override
    {
        screen_.reset();
        test::drainEvents(1);
    }

    LoyaltyHistoryScreen& open(const QString& deviceId)
    {
        LoyaltyHistoryServices services;
        services.account = &account_;
        services.db = db_.get();
        services.deviceId = [deviceId] { return deviceIdTask(deviceId); };
        services.openMember = [this](const QString& memberId) { opened_ << memberId; };
        screen_ = std::make_unique<LoyaltyHistoryScreen>(services);
        screen_->resize(600, 800);
        screen_->show();
        return *screen_;
    }
    static QString title(const QWidget& screen)
    {
        const auto* text = screen.findChild<MerovinText*>(QStringLiteral("loyalty-history-title"));
        return text ? text->text() : QString();
    }

    static inline test::SandboxProcess* sandbox_ = nullptr;
    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::unique_ptr<firestore::Firestore> db_;
    SettableAccountSource account_;
    std::unique_ptr<LoyaltyHistoryScreen> screen_;
    QStringList opened_;
};

} // namespace

TEST_F(LoyaltyHistoryScreenTest, ListsOnlyThisDesksLoyaltyEventsNewestFirst)
{
    LoyaltyHistoryScreen& screen = open(QStringLiteral("desk-a"));
    EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("loyalty-history-loading")), nullptr);
    ASSERT_TRUE(waitFor([&] { return screen.list() && !screen.list()->isLoading(); }));
    ASSERT_FALSE(screen.list()->error().has_value()) << screen.list()->error()->toStdString();
    QStringList ids;
    for (const ScanEvent& event : screen.list()->events()) {
        ids << event.id;
    }
    // Another desk (h-07), another account (h-08) and a pass creation (h-06) are left out; no type reads as
    // a scan.
    EXPECT_EQ(ids, QStringList({"h-01", "h-05", "h-04", "h-03", "h-02"}));
    ASSERT_TRUE(waitFor([&] { return screen.findChildren<ActivityEventTile*>().size() == 5; }));

    // Rows with a member open it; the balance change without one cannot be tapped.
    auto* row = screen.findChild<MerovinTapTarget*>(QStringLiteral("loyalty-history-row-h-03"));
    ASSERT_NE(row, nullptr);
    row->onTap();
    EXPECT_EQ(opened_, QStringList({"h-member-1"}));
    EXPECT_EQ(screen.findChild<MerovinTapTarget*>(QStringLiteral("loyalty-history-row-h-04")), nullptr);
}

TEST_F(LoyaltyHistoryScreenTest, ANewDeskShowsNoActivity)
{
    LoyaltyHistoryScreen& screen = open(QStringLiteral("desk-new"));
    ASSERT_TRUE(waitFor([&] { return !title(screen).isEmpty(); }));
    EXPECT_EQ(title(screen), "No activity yet");
}
