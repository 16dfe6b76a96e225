/*
 * Opens the loyalty history page on a seeded sandbox account and checks which events it lists for
 * a desk, what an empty desk shows and how a missing name is found. The fixture signs in, builds
 * the Firestore client and hands the page its services as callbacks. Taps on a member are recorded
 * in a list instead of leading to another page. Contents arrive asynchronously, so the tests poll
 * before they compare.
 */
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/providers/account_source.h"
#include "app/providers/loyalty_history_list.h"
#include "app/screens/mobile/loyalty_history_screen.h"
#include "app/services/scan/scan_events_service.h"
#include "app/widgets/activity/activity_event_tile.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace merovin;
using test::runTask;

namespace {

const QString kOwner = QStringLiteral("h-owner");

// Runs events until the condition holds or the limit in milliseconds has passed, then asks once
// more, so a change in the last round still counts.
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

// Takes the id by value: a coroutine keeps its own copy of such a parameter, so the id stays valid
// even if the task outlives the lambda that started it.
QCoro::Task<QString> deviceIdTask(QString id)
{
    co_return id;
}

// The history page over the sandbox's seeded owner: events of two desks and two accounts.
class LoyaltyHistoryScreenTest : public test::SandboxSuite {
protected:
    // Called once for the class and not before each test. The test that writes documents therefore
    // uses ids and a desk of its own.
    static void SetUpTestSuite()
    {
        startSandbox(QStringLiteral("tests/ui/app/screens/loyalty_history/loyalty_history_seed.json"));
    }
    void SetUp() override
    {
        test::SandboxSuite::SetUp();
        // A skip or a fatal failure in the base class returns from that function only, so it has
        // to be checked here before a client is used.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        auth_ = signedInClient("owner@history.merovin.test", "owner-pass-1");
        firestore::FirestoreSettings settings = documentSettings();
        // Asks for changes every 200 ms, well inside the 8 seconds that waitFor() allows.
        settings.pollIntervalMs = 200;
        db_ = documentsOf(*auth_, settings);
        account_.setState(AccountState{kOwner, std::nullopt, kOwner, false, {}});
    }
    void TearDown() override
    {
        // The page holds pointers to the account and the database, so it goes first, and events
        // still pending are run while both exist.
        screen_.reset();
        test::drainEvents(1);
    }

    // Builds and shows the page for one desk. The reference stays valid until the next open() or
    // TearDown. Without lookUpHolders the memberForPass service is left empty, so the page also
    // has to work when it cannot look up a holder.
    LoyaltyHistoryScreen& open(const QString& deviceId, bool lookUpHolders = false)
    {
        LoyaltyHistoryServices services;
        if (lookUpHolders) {
            // The lambda shares ownership of the service, which therefore lives on after this
            // block for as long as the callback does.
            auto events = std::make_shared<ScanEventsService>(db_.get());
            services.memberForPass = [events](QString passId, QString templateId) {
                return events->memberForPass(passId, templateId);
            };
        }
        services.account = &account_;
        firestore::Firestore* db = db_.get();
        services.history = [db](QString id) { return new LoyaltyHistoryList(std::move(id), db); };
        services.deviceId = [deviceId] { return deviceIdTask(deviceId); };
        services.openMember = [this](const QString& memberId) { opened_ << memberId; };
        screen_ = std::make_unique<LoyaltyHistoryScreen>(services);
        screen_->resize(600, 800);
        screen_->show();
        return *screen_;
    }
    // An empty string stands for a title that is not there yet, so a test can wait for it to be
    // filled.
    static QString title(const QWidget& screen)
    {
        const auto* text = screen.findChild<MerovinText*>(QStringLiteral("loyalty-history-title"));
        return text ? text->text() : QString();
    }

    // Members are destroyed in reverse order: the page before the account and database it uses,
    // and the database before the auth client it was made from.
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
    // Checked before the event loop has had a turn, so the loading view must already be there when
    // the page is first shown.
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
    // The rows are awaited separately, since the list can be loaded before its tiles have been
    // built.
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
    // Waits for any title and compares afterwards, so a wrong text is reported with its wording
    // instead of as a timeout.
    ASSERT_TRUE(waitFor([&] { return !title(screen).isEmpty(); }));
    EXPECT_EQ(title(screen), "No activity yet");
}

// An event written without a name (older desks, the back end's stamps) shows the holder its pass or member names.
TEST_F(LoyaltyHistoryScreenTest, AnEventWrittenWithoutANameShowsThePassHoldersName)
{
    using firestore::Map;
    // Builds the chain that the lookup has to follow: the event names only a pass, the pass names
    // the member, and the member has the name. The three are written before the page opens, so its
    // first load can find them.
    const std::string owner = kOwner.toStdString();
    runTask(db_->collection("members").doc("h-member-names").set(Map{{"userId", owner}, {"name", "Filip Vuković"}}));
    runTask(db_->collection("passes")
                .doc("h-pass-names")
                .set(Map{{"userId", owner}, {"memberId", "h-member-names"}, {"templateId", "h-template"}}));
    runTask(db_->collection("scan_events")
                .doc("h-names-1")
                .set(Map{{"eventType", "stamp"},
                         {"userId", owner},
                         {"passId", "h-pass-names"},
                         {"templateId", "h-template"},
                         {"deviceId", "desk-names"},
                         {"isValid", true},
                         {"scanTime", int64_t(1'766'000'000'000)}}));
    LoyaltyHistoryScreen& screen = open(QStringLiteral("desk-names"), true);
    // Looks through all texts of the page, because what matters is that the name is shown and not
    // which widget shows it.
    const auto named = [&] {
        for (const MerovinText* text : screen.findChildren<MerovinText*>()) {
            if (text->text() == QStringLiteral("Filip Vuković")) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(waitFor(named));
    // The row opens the member the pass names.
    auto* row = screen.findChild<MerovinTapTarget*>(QStringLiteral("loyalty-history-row-h-names-1"));
    ASSERT_NE(row, nullptr);
    row->onTap();
    EXPECT_EQ(opened_, QStringList({"h-member-names"}));
}
