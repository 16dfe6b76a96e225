/*
 * Drives the staff session code against a sandbox document store and checks both what it returns
 * and what ends up stored. Each test seeds members, passes or sessions through the fixture, then
 * acts through a service, stream or provider built on the fixture's Firestore clients. A fake
 * clock supplies the times, so expected logins and logouts can be computed exactly. One-off calls
 * run to their end in runTask, while the live parts report through signals and state and are
 * driven by pumping events, with a real-time limit of five seconds.
 */
#include "app/providers/account_source.h"
#include "app/providers/employee_sessions_holder.h"
#include "app/providers/employees_provider.h"
#include "app/services/staff_sessions/staff_list_stream.h"
#include "app/services/staff_sessions/staff_sessions_service.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace merovin::test {
namespace {

using firestore::Map;
using firestore::Value;

class StaffSessions : public SandboxSuite {
protected:
    // The login has to come first: desk() takes the token provider from auth_, and addMember() and
    // addStaffPass() write account_ into their documents.
    void SetUp() override
    {
        auth_ = newLogin(&account_);
        db_ = desk();
        other_ = desk();
        preferences_ = std::make_shared<MemoryPreferences>();
    }

    // Builds an independent client on the same login, so two of them act as two desks of one
    // account. The short poll interval lets live queries notice a change well within the five
    // seconds the tests wait.
    std::unique_ptr<firestore::Firestore> desk()
    {
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        settings.pollIntervalMs = 100;
        settings.requestTimeoutMs = 5000;
        return std::make_unique<firestore::Firestore>(settings, auth_->idTokenProvider());
    }

    // An empty account means the fixture's own. The id is made locally before the write, so the
    // caller can link sessions and passes to the member.
    QString addMember(const char* name, const QString& account = {})
    {
        const std::string id = firestore::Firestore::newDocumentId();
        Map fields{{"name", std::string(name)}, {"userId", (account.isEmpty() ? account_ : account).toStdString()}};
        runTask(db_->collection("members").doc(id).set(fields));
        return QString::fromStdString(id);
    }

    // The document id joins the pass id and the account: "p1" for account "u7" is stored as
    // "p1u7". Two calls with one passId in a test would therefore hit the same document. The staff
    // marker is the string "true", not a boolean.
    void addStaffPass(const QString& memberId, const char* passId)
    {
        Map fields{{"userId", account_.toStdString()},
                   {"memberId", memberId.toStdString()},
                   {"customFields", Map{{"isEmployeePass", std::string("true")}}}};
        runTask(db_->collection("passes").doc(passId + account_.toStdString()).set(fields));
    }

    // A closed session lasts exactly one hour, which the worked-time check relies on: seven of
    // them make seven hours. An open one gets no logoutTime field at all.
    void addSession(const QString& memberId, qint64 loginMs, bool active)
    {
        Map fields{{"memberId", memberId.toStdString()}, {"loginTime", int64_t(loginMs)}, {"isActive", active}};
        if (!active) {
            fields.set("logoutTime", int64_t(loginMs + 3'600'000));
        }
        runTask(db_->collection("employee_sessions").doc().set(fields));
    }

    // Asks the server rather than a local copy, so writes made by the other desk's client count
    // too.
    std::vector<firestore::DocumentSnapshot> openSessions(const QString& memberId)
    {
        return runTask(db_->collection("employee_sessions")
                           .where("memberId", "==", memberId.toStdString())
                           .where("isActive", "==", true)
                           .get(firestore::Source::server))
            .docs;
    }

    // Services made here share preferences and clock and differ only in the client, so two desks
    // agree on the current time.
    StaffSessionsService service(firestore::Firestore& db) { return {db, preferences_, &clock_}; }

    // With the defaults it asks for up to ten sessions without time bounds, from the start of the
    // list. Pass the previous page's lastDocument as `after` to continue.
    static EmployeeSessionsRequest period(QString memberId, std::optional<qint64> start = {},
                                          std::optional<qint64> end = {}, int limit = 10,
                                          std::optional<firestore::DocumentSnapshot> after = {})
    {
        return {std::move(memberId), start, end, limit, std::move(after)};
    }

    // Declared before the clients that use its token provider, so it is destroyed after them.
    std::unique_ptr<auth::FirebaseAuth> auth_;
    QString account_;
    std::unique_ptr<firestore::Firestore> db_;
    std::unique_ptr<firestore::Firestore> other_;
    std::shared_ptr<MemoryPreferences> preferences_;
    FakeClock clock_{1'750'000'000'000};
};

// The saved location wins over the arguments: the session gets "front", not "first". Since no
// currentLocationName is saved, the name becomes "Unknown Location" rather than "First".
TEST_F(StaffSessions, CheckInAtTheDeskLocationThenCheckOutClosesIt)
{
    const QString ana = addMember("Ana");
    runTask(preferences_->setString(QStringLiteral("currentLocationId"), QStringLiteral("front")));
    const StaffSessionsService sessions = service(*db_);
    runTask(sessions.recordMemberEmployeeCheckin(ana, QString("first"), QString("First")));
    EXPECT_TRUE(runTask(sessions.hasMemberActiveEmployeeSession(ana)));
    const std::optional<EmployeeSession> open = runTask(sessions.getActiveMemberEmployeeSession(ana));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->locationId, "front");
    EXPECT_EQ(open->locationName, "Unknown Location");

    // Moving the clock by 90 seconds separates logout from login, so the check below proves that
    // the check-out stamps its own time.
    clock_.setNowMs(clock_.nowMs() + 90'000);
    runTask(sessions.recordMemberEmployeeCheckout(ana));
    EXPECT_TRUE(openSessions(ana).empty());
    const EmployeeSessionsPage page = runTask(sessions.getEmployeeSessions(period(ana)));
    ASSERT_EQ(page.sessions.size(), 1u);
    EXPECT_EQ(page.sessions[0].logoutTimeMs, clock_.nowMs());
    runTask(sessions.recordMemberEmployeeCheckout(ana)); // nothing open: nothing written
    EXPECT_EQ(runTask(sessions.getEmployeeSessionsCount(ana, std::nullopt, std::nullopt)), 1);
}

// Starts with two sessions already open, a state a single check-in has to repair as well: whatever
// is open gets closed before one new session remains.
TEST_F(StaffSessions, TwoDesksCheckingOneMemberInAtOnceLeaveOneOpenSession)
{
    const QString ana = addMember("Ana");
    addSession(ana, clock_.nowMs() - 60'000, true);
    addSession(ana, clock_.nowMs() - 120'000, true);
    const StaffSessionsService here = service(*db_);
    const StaffSessionsService there = service(*other_);
    // Both check-ins are started before either is awaited, so their reads and writes can overlap.
    // Awaiting the first before starting the second would only test one after the other.
    auto first = here.recordMemberEmployeeCheckin(ana, std::nullopt, std::nullopt);
    auto second = there.recordMemberEmployeeCheckin(ana, std::nullopt, std::nullopt);
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(openSessions(ana).size(), 1u);
    const EmployeeSessionsPage all = runTask(here.getEmployeeSessions(period(ana)));
    // Two seeded sessions plus one from each desk make four. One is open, so the loop checks three
    // closed ones, including the losing desk's new session, and the clock has not moved since.
    ASSERT_EQ(all.sessions.size(), 4u);
    for (const EmployeeSession& session : all.sessions) {
        if (!session.isActive) {
            EXPECT_EQ(*session.logoutTimeMs, clock_.nowMs());
        }
    }
}

// The seven sessions start on days 0 to 6 of the period. Newest first, the first page holds days 6
// to 2 and the second days 1 and 0.
TEST_F(StaffSessions, PagesOfFiveWithinAPeriod)
{
    const QString ana = addMember("Ana");
    const qint64 day = 86'400'000;
    const qint64 start = clock_.nowMs() - 10 * day;
    for (int i = 0; i < 7; ++i) {
        addSession(ana, start + i * day, false);
    }
    addSession(ana, start - day, false); // before the period
    const StaffSessionsService sessions = service(*db_);
    const EmployeeSessionsPage first = runTask(sessions.getEmployeeSessions(period(ana, start, clock_.nowMs(), 5)));
    ASSERT_EQ(first.sessions.size(), 5u);
    EXPECT_TRUE(first.hasMore);
    EXPECT_EQ(first.sessions[0].loginTimeMs, start + 6 * day) << "newest first";
    const EmployeeSessionsPage second =
        runTask(sessions.getEmployeeSessions(period(ana, start, clock_.nowMs(), 5, first.lastDocument)));
    ASSERT_EQ(second.sessions.size(), 2u);
    EXPECT_FALSE(second.hasMore);
    // The count ignores paging. It includes the session that begins exactly at `start`, so the
    // lower bound is inclusive, and leaves out the one a day earlier.
    EXPECT_EQ(runTask(sessions.getEmployeeSessionsCount(ana, start, clock_.nowMs())), 7);

    // Exactly a full page: one more, empty page without a cursor.
    const EmployeeSessionsPage five =
        runTask(sessions.getEmployeeSessions(period(ana, start + 2 * day, clock_.nowMs(), 5)));
    // Days 2 to 6 fill the page exactly. hasMore is true although nothing follows, so a caller
    // must accept an empty next page as the end.
    EXPECT_TRUE(five.hasMore);
    const EmployeeSessionsPage empty =
        runTask(sessions.getEmployeeSessions(period(ana, start + 2 * day, clock_.nowMs(), 5, five.lastDocument)));
    EXPECT_TRUE(empty.sessions.empty());
    EXPECT_FALSE(empty.hasMore);
    EXPECT_FALSE(empty.lastDocument);
}

// The half millisecond keeps loginTime from being a whole number. Reading the page must report
// that as an error instead of rounding, yet a check-out must not depend on the field, or the
// session could never be closed.
TEST_F(StaffSessions, AFloatLoginTimeFailsThePageButIsStillClosed)
{
    const QString ana = addMember("Ana");
    runTask(db_->collection("employee_sessions")
                .doc()
                .set(Map{{"memberId", ana.toStdString()},
                         {"loginTime", double(clock_.nowMs() - 1000.5)},
                         {"isActive", true}}));
    const StaffSessionsService sessions = service(*db_);
    try {
        runTask(sessions.getEmployeeSessions(period(ana)));
        ADD_FAILURE() << "the page was read";
    } catch (const std::exception& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("Failed to get employee sessions: ")) << error.what();
    }
    runTask(sessions.recordMemberEmployeeCheckout(ana));
    EXPECT_TRUE(openSessions(ana).empty());
}

// Four passes give two entries: Ana's two passes collapse into one, and the pass of "gone" is
// dropped because no such member exists.
TEST_F(StaffSessions, TheLiveListShowsEachStaffMemberOnceWithPresence)
{
    const QString ana = addMember("Ana");
    const QString bob = addMember("Bob");
    addStaffPass(ana, "p1");
    addStaffPass(ana, "p2");
    addStaffPass(bob, "p3");
    addStaffPass(QStringLiteral("gone"), "p4");
    runTask(preferences_->setString(QStringLiteral("currentLocationId"), QStringLiteral("front")));
    runTask(preferences_->setString(QStringLiteral("currentLocationName"), QStringLiteral("Front desk")));
    runTask(service(*db_).recordMemberEmployeeCheckin(bob, std::nullopt, std::nullopt));

    StaffListStream stream(*db_, account_);
    std::vector<EmployeeEntry> last;
    int lists = 0;
    // Connected before start(), so the first list cannot be missed.
    QObject::connect(&stream, &StaffListStream::listed, [&](const std::vector<EmployeeEntry>& staff) {
        last = staff;
        ++lists;
    });
    stream.start();
    QElapsedTimer timer;
    timer.start();
    // Stops once a first list has arrived, so that list must already carry names and presence and
    // not fill them in later.
    while (lists == 0 && timer.elapsed() < 5000) {
        drainEvents(1);
    }
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].name, "Ana");
    EXPECT_FALSE(last[0].hasActiveSession);
    EXPECT_EQ(last[1].id, bob);
    EXPECT_TRUE(last[1].hasActiveSession);
    EXPECT_EQ(last[1].currentLocationName, "Front desk");
}

// Both ids are the same: the user works in their own account, not in someone else's.
AccountState signedIn(const QString& account)
{
    AccountState state;
    state.effectiveUserId = account;
    state.signedInUserId = account;
    return state;
}

TEST_F(StaffSessions, TheHolderWaitsForTheAccountFollowsASwitchAndClearsAtSignOut)
{
    // The provider is given no clock, so the process-wide one is replaced for the length of the
    // test.
    ScopedClockOverride processClock(clock_);
    addStaffPass(addMember("Ana"), "p1");
    SettableAccountSource user;
    EmployeesProvider employees(db_.get());
    employees.initialize(&user);
    EXPECT_FALSE(employees.isLoading()) << "no account yet: an empty list";
    EXPECT_TRUE(employees.staff().empty());

    user.setState(signedIn(account_));
    EXPECT_TRUE(employees.isLoading());
    // Time stands still under the override, so a delay measured on that clock ends only when the
    // test moves it. The loop's own limit uses QElapsedTimer, which runs in real time, and so can
    // still expire.
    clock_.advance(300);
    const auto listed = [&] { return !employees.isLoading(); };
    QElapsedTimer timer;
    timer.start();
    while (!listed() && timer.elapsed() < 5000) {
        drainEvents(1);
    }
    ASSERT_EQ(employees.staff().size(), 1u);
    EXPECT_EQ(employees.staff()[0].name, "Ana");
    EXPECT_FALSE(employees.error());

    // Counting starts only after the list has loaded, so a notice can only come from the repeated
    // initialize().
    int notices = 0;
    QObject::connect(&employees, &EmployeesProvider::changed, [&] { ++notices; });
    employees.initialize(&user);
    EXPECT_EQ(notices, 0) << "the same holder and account: nothing happens";

    // Checked without pumping events: the old account's staff must be gone in the same call, not
    // once the new list arrives.
    user.setState(signedIn(QStringLiteral("other-account")));
    EXPECT_TRUE(employees.staff().empty()) << "another account's list starts empty at once";
    EXPECT_TRUE(employees.isLoading());

    employees.clear();
    user.setState({});
    EXPECT_TRUE(employees.staff().empty());
}

TEST_F(StaffSessions, ANewPeriodEndsTheNextPageUnderWayUnseen)
{
    const QString ana = addMember("Ana");
    const qint64 hour = 3'600'000;
    for (int i = 0; i < 7; ++i) {
        // Logins run from two to eight hours ago and each session lasts one hour, so all of them
        // lie before the current time.
        addSession(ana, clock_.nowMs() - (i + 2) * hour, false);
    }
    FinalHolder<EmployeeSessionsHolder> sessions(db_.get(), preferences_, &clock_, ana);
    // Waits for the first page and for a further page alike, since either can be under way.
    const auto settled = [&] {
        QElapsedTimer timer;
        timer.start();
        while ((sessions.isLoading() || sessions.isLoadingMore()) && timer.elapsed() < 5000) {
            drainEvents(1);
        }
    };
    sessions.showRange({});
    settled();
    ASSERT_TRUE(sessions.isReady());
    // The page holds five sessions, but total and worked time cover the whole range: seven
    // sessions, seven hours.
    EXPECT_EQ(sessions.value()->sessions.size(), 5u);
    EXPECT_EQ(sessions.value()->total, 7);
    EXPECT_EQ(sessions.value()->workedMs, 7 * hour);
    ASSERT_TRUE(sessions.value()->hasMore);

    bool pageFailed = false;
    sessions.loadMore([&](const QString&) { pageFailed = true; });
    EXPECT_TRUE(sessions.isLoadingMore());
    // A period after all of them: its first page is empty, and the next page of the old one never lands.
    sessions.showRange({clock_.nowMs(), std::nullopt});
    EXPECT_FALSE(sessions.isLoadingMore());
    settled();
    // Gives an answer to the abandoned page time to arrive. Without this pause the checks could
    // pass before a late page had the chance to spoil the new range.
    drainEvents(50);
    ASSERT_TRUE(sessions.isReady());
    EXPECT_TRUE(sessions.value()->sessions.empty());
    EXPECT_EQ(sessions.value()->total, 0);
    // A page dropped by a new range is not a failure, so the error callback stays silent.
    EXPECT_FALSE(pageFailed);
}

} // namespace
} // namespace merovin::test
