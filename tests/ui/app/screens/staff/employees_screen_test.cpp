/*
 * Runs the staff list page and the employee details page as real widgets against the sandbox's
 * document service. Tests write members, passes and sessions through db_, the screens read them
 * back through their own providers, and the checks look widgets up by object name. Two kinds of
 * time are in play: clock_ drives the screens' timeouts and the session times, while waitFor
 * counts real milliseconds because the requests are real traffic. The login has to exist before a
 * store is made, since every store takes its token provider from auth_. Each screen is a local of
 * its test, so it is gone before the store, clock and account source it points to.
 */
#include "app/providers/account_source.h"
#include "app/providers/employee_profile_holder.h"
#include "app/providers/employee_sessions_holder.h"
#include "app/providers/employees_provider.h"
#include "app/screens/staff/employee_details_screen.h"
#include "app/screens/staff/employees_screen.h"
#include "app/services/staff_sessions/staff_sessions_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_table.h"
#include "app/design/widgets/merovin_text.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin::test {
namespace {

using firestore::Map;

// Member order matters: auth_ stands before db_, so the store that uses its token provider is
// destroyed first.
class EmployeesPage : public SandboxSuite {
protected:
    void SetUp() override
    {
        // The login comes first: it fills account_, which the state below copies, and documents()
        // dereferences auth_.
        auth_ = newLogin(&account_);
        db_ = documents(sandbox_->serviceUrl(BackendService::documents));
        AccountState state;
        state.effectiveUserId = account_;
        state.signedInUserId = account_;
        user_.setState(state);
    }

    // The default poll interval of 100 s is far longer than a test waits, so a server-side change
    // does not reach an open list by polling. A test that wants to see live changes passes a short
    // interval instead.
    std::unique_ptr<firestore::Firestore> documents(const QString& url, int pollMs = 100000)
    {
        firestore::FirestoreSettings settings;
        settings.baseUrl = url;
        settings.pollIntervalMs = pollMs;
        // Longer than waitFor's 5 s limit, so an error that shows up during a stalled load comes
        // from the screen's own timeout and not from the request giving up.
        settings.requestTimeoutMs = 60000;
        return std::make_unique<firestore::Firestore>(settings, auth_->idTokenProvider());
    }

    // Writes two linked documents: the member, and a pass whose memberId points back to it. Both
    // carry the account's id. The returned member id is also the suffix of the row's object names
    // and of the details route.
    QString addStaff(const char* name)
    {
        const std::string id = firestore::Firestore::newDocumentId();
        runTask(db_->collection("members").doc(id).set(
            Map{{"name", std::string(name)}, {"userId", account_.toStdString()}}));
        runTask(db_->collection("passes")
                    .doc("pass-" + id)
                    .set(Map{{"userId", account_.toStdString()},
                             {"memberId", id},
                             {"customFields", Map{{"isEmployeePass", std::string("true")}}}}));
        return QString::fromStdString(id);
    }

    // The store passed in must outlive the returned screen, because the provider made here listens
    // to it for as long as the screen lives.
    std::unique_ptr<EmployeesScreen> open(firestore::Firestore* db)
    {
        // The page's own list, gone with it (before the store it listens to).
        auto* employees = new EmployeesProvider(db);
        employees->initialize(&user_);
        EmployeesScreenServices services;
        services.employees = employees;
        services.clock = &clock_;
        // Stands in for the router: a test reads the requested route from navigated_ and no other
        // page opens.
        services.navigate = [this](QString location) { navigated_ = location; };
        auto screen = std::make_unique<EmployeesScreen>(std::move(services));
        // The provider can get its parent only now, as the screen did not exist before. The local
        // pointer still works although `services` has been moved from.
        employees->setParent(screen.get());
        screen->resize(1000, 700);
        screen->show();
        return screen;
    }

    // Pumps events until the condition holds or the real-time limit passes, then asks once more,
    // so a change made by the last pass still counts. If the condition holds at the start, no
    // event is handled at all, which is why several tests drain events after waiting.
    template <typename Done>
    static bool waitFor(Done done, int limitMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) {
            drainEvents(1);
        }
        return done();
    }

    // `count` closed sessions of an hour each, the newest ending an hour before the clock's now.
    void addSessions(const QString& member, int count, qint64 step = 3'600'000)
    {
        for (int i = 0; i < count; ++i) {
            // With the default step the sessions lie back to back: i = 0 runs from two hours ago
            // to one hour ago, i = 1 from three to two. `step` moves only the starts; the length
            // stays one hour.
            const qint64 login = clock_.nowMs() - (i + 2) * step;
            runTask(db_->collection("employee_sessions")
                        .doc()
                        .set(Map{{"memberId", member.toStdString()},
                                 {"loginTime", login},
                                 {"logoutTime", login + 3'600'000},
                                 {"isActive", false},
                                 {"locationName", std::string("Front desk")}}));
        }
    }

    // The screen takes over both holders, but these keep plain pointers to db_ and clock_, so it
    // has to be destroyed before the test object is.
    std::unique_ptr<EmployeeDetailsScreen> details(const QString& member)
    {
        EmployeeDetailsScreenServices services;
        services.profile = std::make_unique<FinalHolder<EmployeeProfileHolder>>(db_.get(), member);
        // Each screen gets new, empty preferences, so nothing stored by one details page can
        // affect the next.
        services.sessions = std::make_unique<FinalHolder<EmployeeSessionsHolder>>(
            db_.get(), std::make_shared<MemoryPreferences>(), &clock_, member);
        services.clock = &clock_;
        auto screen = std::make_unique<EmployeeDetailsScreen>(std::move(services));
        screen->resize(1200, 900);
        screen->show();
        return screen;
    }

    // Counts the rows numbered from 0 without a gap and stops at the first missing number: rows 0
    // to 4 give 5.
    static int sessionRows(const QWidget& screen)
    {
        int rows = 0;
        while (screen.findChild<QWidget*>(QStringLiteral("employee-session-") + QString::number(rows)) != nullptr) {
            ++rows;
        }
        return rows;
    }

    // Null both when the footer is missing and when it holds no button, so a null result means
    // there is nothing to press.
    static MerovinButton* loadMore(const QWidget& screen)
    {
        auto* footer = screen.findChild<QWidget*>(QStringLiteral("employee-sessions-load-more"));
        return footer != nullptr ? footer->findChild<MerovinButton*>() : nullptr;
    }

    std::unique_ptr<auth::FirebaseAuth> auth_;
    QString account_;
    std::unique_ptr<firestore::Firestore> db_;
    SettableAccountSource user_;
    FakeClock clock_;
    // The last route a screen asked for; empty until then.
    QString navigated_;
};

TEST_F(EmployeesPage, ListsTheStaffWithPresenceAndLocationAndOpensOne)
{
    const QString ana = addStaff("Ana Lopez");
    const QString bob = addStaff("Bob Reyes");
    const QString cleo = addStaff("Cleo Hart");
    auto preferences = std::make_shared<MemoryPreferences>();
    runTask(preferences->setString(QStringLiteral("currentLocationId"), QStringLiteral("front")));
    runTask(preferences->setString(QStringLiteral("currentLocationName"), QStringLiteral("Front desk")));
    // The location is not an argument here: the service gets it from the preferences, which is why
    // they are filled first.
    runTask(StaffSessionsService(*db_, preferences, &clock_).recordMemberEmployeeCheckin(ana, {}, {}));
    // Checked in elsewhere without a location name.
    runTask(db_->collection("employee_sessions")
                .doc()
                .set(Map{{"memberId", cleo.toStdString()}, {"loginTime", int64_t(1)}, {"isActive", true}}));

    const auto screen = open(db_.get());
    ASSERT_TRUE(waitFor([&] { return screen->findChild<QWidget*>(QStringLiteral("employees-table")) != nullptr; }));
    struct Case {
        QString id;
        const char* label;
        bool active;
    };
    // The expected name is built from name, status and location. Bob has no session and so no
    // location part, while Cleo's session lacks a location name and reads "Unknown".
    const Case cases[] = {{ana, "Ana Lopez, Checked In, Front desk", true},
                          {bob, "Bob Reyes, Checked Out", false},
                          {cleo, "Cleo Hart, Checked In, Unknown", true}};
    for (const Case& c : cases) {
        auto* row = screen->findChild<QWidget*>(QStringLiteral("employee-") + c.id);
        ASSERT_NE(row, nullptr) << c.label;
        EXPECT_EQ(row->accessibleName().toStdString(), c.label);
        auto* status = row->findChild<QWidget*>(QStringLiteral("employee-status-") + c.id);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->toolTip(), c.active ? "Checked In" : "Checked Out");
    }
    // Ten seconds is the step that makes a stalled load fail in the timeout test. If the arrival
    // of the list had not ended that wait, the error would appear here.
    clock_.advance(10'000);
    drainEvents();
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("employees-error")), nullptr) << "the list ended the wait";

    auto* row = screen->findChild<QWidget*>(QStringLiteral("employee-") + bob);
    ASSERT_FALSE(row->rect().isEmpty());
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(navigated_, QStringLiteral("/employees/") + bob);
}

TEST_F(EmployeesPage, ACheckInAndACheckOutWhileTheListIsOpenShowAtOnce)
{
    const QString ana = addStaff("Ana Lopez");
    // Only the screen's store polls quickly. The check-ins are written through db_, a separate
    // store, so the screen can learn of them only from the server.
    const auto followed = documents(sandbox_->serviceUrl(BackendService::documents), 100);
    const auto screen = open(followed.get());
    // Looks the icon up again on each call, so a rebuilt row does no harm. An icon that is not
    // there yet gives an empty string, which keeps the wait going.
    const auto status = [&] {
        auto* icon = screen->findChild<QWidget*>(QStringLiteral("employee-status-") + ana);
        return icon != nullptr ? icon->toolTip() : QString();
    };
    // The list must show the old status first; otherwise the check-in might already be part of the
    // first load.
    ASSERT_TRUE(waitFor([&] { return status() == QStringLiteral("Checked Out"); }));

    auto preferences = std::make_shared<MemoryPreferences>();
    runTask(preferences->setString(QStringLiteral("currentLocationId"), QStringLiteral("front")));
    runTask(preferences->setString(QStringLiteral("currentLocationName"), QStringLiteral("Front desk")));
    const StaffSessionsService sessions(*db_, preferences, &clock_);
    runTask(sessions.recordMemberEmployeeCheckin(ana, {}, {}));
    EXPECT_TRUE(waitFor([&] { return status() == QStringLiteral("Checked In"); }));
    runTask(sessions.recordMemberEmployeeCheckout(ana));
    EXPECT_TRUE(waitFor([&] { return status() == QStringLiteral("Checked Out"); }));
}

TEST_F(EmployeesPage, AStalledLoadTimesOutAndRetries)
{
    // Accepts connections and never replies. It is declared before the store and the screen, so it
    // outlives both and their request stays pending.
    QTcpServer stalled;
    ASSERT_TRUE(stalled.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    QObject::connect(&stalled, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = stalled.nextPendingConnection()) {
            held.append(socket); // read nothing, answer nothing
        }
    });
    const auto db = documents(QStringLiteral("http://127.0.0.1:%1").arg(stalled.serverPort()));
    const auto screen = open(db.get());
    drainEvents();
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("employees-loading")), nullptr);
    // Moves the fake time past the screen's limit, so the test need not wait ten real seconds.
    clock_.advance(10'000);
    ASSERT_TRUE(waitFor([&] { return screen->findChild<QWidget*>(QStringLiteral("employees-error")) != nullptr; }));
    auto* retry = screen->findChild<QWidget*>(QStringLiteral("employees-retry"));
    ASSERT_NE(retry, nullptr);
    // The button needs its layout before the click, because the click is aimed at the middle of
    // its rectangle.
    ASSERT_TRUE(waitFor([&] { return !retry->rect().isEmpty(); }));
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return screen->findChild<QWidget*>(QStringLiteral("employees-loading")) != nullptr; }));
}

TEST_F(EmployeesPage, NoAccountYetShowsTheEmptyBlockAtOnce)
{
    // Replaces the account from SetUp before the page opens, so the provider starts without one. A
    // single drain has to be enough: there is no load to wait for.
    user_.setState({});
    const auto screen = open(db_.get());
    drainEvents();
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("employees-empty")), nullptr);
}

TEST_F(EmployeesPage, TheDetailsPageShowsFiveSessionsAndLoadsTheRestOnce)
{
    // The sessions are dated from clock_, so code that reads the process clock must see the same
    // present time.
    ScopedClockOverride processClock(clock_);
    const QString dora = addStaff("Dora Vuk");
    addSessions(dora, 7);
    const auto screen = details(dora);
    ASSERT_TRUE(waitFor([&] { return !screen->sessionsLoading() && !screen->employeeLoading(); }));
    drainEvents();
    EXPECT_EQ(screen->totalSessions(), 7);
    // The sum covers all seven hours, 25,200,000 ms, although only five rows are shown: the totals
    // do not depend on how many pages are loaded.
    EXPECT_EQ(screen->workedMs(), 7 * 3'600'000);
    EXPECT_EQ(sessionRows(*screen), 5);
    MerovinButton* more = loadMore(*screen);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->label(), QStringLiteral("Load More Sessions (5 of 7)"));
    screen->loadMore();
    ASSERT_TRUE(waitFor([&] { return !screen->sessionsLoading(); }));
    drainEvents();
    EXPECT_EQ(sessionRows(*screen), 7);
    EXPECT_EQ(loadMore(*screen), nullptr);

    // Exactly a page: the button shows once and an empty next page removes it.
    const QString ema = addStaff("Ema Pap");
    addSessions(ema, 5);
    const auto five = details(ema);
    ASSERT_TRUE(waitFor([&] { return !five->sessionsLoading(); }));
    drainEvents();
    ASSERT_NE(loadMore(*five), nullptr);
    five->loadMore();
    ASSERT_TRUE(waitFor([&] { return !five->sessionsLoading(); }));
    drainEvents();
    EXPECT_EQ(sessionRows(*five), 5);
    EXPECT_EQ(loadMore(*five), nullptr);
}

TEST_F(EmployeesPage, AnOpenSessionCountsUpToNowAndAnOtherPeriodReloadsOnlyTheSessions)
{
    ScopedClockOverride processClock(clock_);
    const QString fran = addStaff("Fran Kos");
    addSessions(fran, 1);
    // An open session has no logoutTime; this one began half an hour before the clock's now.
    runTask(
        db_->collection("employee_sessions")
            .doc()
            .set(Map{{"memberId", fran.toStdString()}, {"loginTime", clock_.nowMs() - 1'800'000}, {"isActive", true}}));
    const auto screen = details(fran);
    ASSERT_TRUE(waitFor([&] { return !screen->sessionsLoading() && !screen->employeeLoading(); }));
    // One closed hour plus the open half hour, counted up to now: 5,400,000 ms.
    EXPECT_EQ(screen->workedMs(), 3'600'000 + 1'800'000);

    // Last month holds none of them.
    screen->setPeriod(SelectedDuration::ofPeriod(DurationPeriod::previousMonth));
    ASSERT_TRUE(waitFor([&] { return !screen->sessionsLoading(); }));
    drainEvents();
    EXPECT_EQ(screen->totalSessions(), 0);
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("employee-sessions-empty")), nullptr);
    // Still false after the period change: the profile has its own holder and is not loaded again.
    EXPECT_FALSE(screen->employeeLoading());
}

TEST_F(EmployeesPage, AMissingMemberShowsTheErrorWithARetry)
{
    const auto screen = details(QStringLiteral("nobody-here"));
    ASSERT_TRUE(waitFor([&] { return !screen->employeeLoading(); }));
    drainEvents();
    auto* error = screen->findChild<QWidget*>(QStringLiteral("employee-details-error"));
    ASSERT_NE(error, nullptr);
    // Gathers all texts of the error block. The list's contains() wants one whole text to be
    // equal, not a part of it, and the joined list is printed if none is.
    QStringList shown;
    for (const MerovinText* text : error->findChildren<MerovinText*>()) {
        shown.append(text->text());
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("The employee could not be loaded: Employee member not found")))
        << shown.join(" | ").toStdString();
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("employee-details-retry")), nullptr);
}

} // namespace
} // namespace merovin::test
