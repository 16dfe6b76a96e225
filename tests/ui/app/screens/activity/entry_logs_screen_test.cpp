/*
 * Checks the entry log screen against a real sandbox server while time is faked. A test first sets
 * the clock with startClockAt(), then writes scans dated relative to that moment, then calls
 * show(), which builds the screen from services_ and the fixture's providers. Later server changes
 * reach the screen only after poll() moves the fake clock past the listener's interval. Waits look
 * at the screen's own counters (answers, subscriptions) as well as at its widgets, because the
 * widgets follow one event loop turn later.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_table.h"
#include "app/providers/account_source.h"
#include "app/providers/entry_log_holder.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/activity/entry_logs_screen.h"
#include "app/widgets/activity/platform_marked.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/write_batch.h"
#include "tests/support/account_sandbox.h"

using namespace merovin;
using firestore::Map;

namespace {

constexpr const char* kOwner = "seed-owner";

// Each test lives on a day of its own, so the shared sandbox's events of other tests stay out of its log.
class EntryLogsScreenTest : public test::AccountSandbox {
protected:
    void SetUp() override
    {
        test::AccountSandbox::SetUp();
        test::runTask(AuthService::signInWithPassword(clients_, QStringLiteral("owner@seed.merovin.test"),
                                                      QStringLiteral("owner-pass-1")));
        // Signing in gives the client its rights, while the screen reads the account from this
        // source, so both have to name the same owner.
        account_.setState(AccountState{QString(kOwner), std::nullopt, QString(kOwner), false, {}});
    }
    void TearDown() override
    {
        // The window goes first because its screen still uses the providers, the clients and the
        // overridden clock. The override goes before the clock it refers to, which lives on as a
        // member until the fixture itself is destroyed.
        window_.reset();
        clockOverride_.reset();
        test::AccountSandbox::TearDown();
    }

    // The fake clock at that local time of Europe/Zagreb.
    qint64 startClockAt(QDate day, QTime time)
    {
        // The time is read in the zone and turned into UTC milliseconds: 18:00 on 2 February 2026
        // in Zagreb is 17:00 UTC.
        const qint64 now = zone_.at(day, time).toMSecsSinceEpoch();
        clock_ = std::make_unique<FakeClock>(now);
        // The override keeps a reference to this clock, so call startClockAt() once per test: a
        // second call would destroy the clock while the first override still refers to it.
        clockOverride_ = std::make_unique<ScopedClockOverride>(*clock_);
        return now;
    }

    static Map scan(const QString& templateId, qint64 time, const QString& passId = {}, const QString& name = {})
    {
        Map fields{{"userId", kOwner},
                   {"eventType", "scan"},
                   {"isValid", true},
                   {"scanTime", time},
                   {"templateId", templateId.toStdString()},
                   {"locationName", "Front desk"}};
        // An empty pass or name leaves the field out of the document altogether, which is how a
        // test gets a scan whose holder is unknown.
        if (!passId.isEmpty()) {
            fields.set("passId", passId.toStdString());
        }
        if (!name.isEmpty()) {
            fields.set("memberName", name.toStdString());
        }
        return fields;
    }
    void write(const std::vector<std::pair<QString, Map>>& documents)
    {
        firestore::Firestore& db = clients_->firestore();
        firestore::WriteBatch batch = db.batch();
        for (const auto& [id, fields] : documents) {
            batch.set(db.collection("scan_events").doc(id.toStdString()), fields);
        }
        // One commit carries the whole list, so the log does not have to be waited for scan by
        // scan.
        test::runTask(batch.commit());
    }
    QString visit(bool admitted, qint64 time)
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const Json body = {{"accountId", kOwner},    {"platform", "multisport"}, {"admitted", admitted},
                           {"terminalId", "gate-1"}, {"locationId", "front"},    {"scanTimeMs", time}};
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/entryVisit"));
        // An answer that is not JSON becomes an empty object and so an empty id; callers check the
        // id before they build widget names from it.
        const Json answer = parseJson(test::runTask(http.postJson(url, body, headers)).body).value_or(Json::object());
        return QString::fromStdString(answer.value("id", ""));
    }

    EntryLogsScreen* show()
    {
        // services_ is moved into the screen below, so each call fills it again. A callback that a
        // test adds itself, such as memberForPass, goes to the next screen shown and has to be set
        // again for another one.
        services_.account = &account_;
        services_.templates = &templates_;
        services_.selection = &selection_;
        services_.entries = std::make_unique<EntryLogHolder>(&clients_->firestore());
        // Nothing really navigates: the locations are collected for the test to compare.
        services_.navigate = [this](const QString& location) { locations_.append(location); };
        window_ = std::make_unique<QWidget>();
        window_->resize(1100, 800);
        auto* scope = new MerovinDesktopScope(nullptr, window_.get());
        auto* screen = new EntryLogsScreen(std::move(services_));
        scope->setChild(screen);
        scope->setGeometry(window_->rect());
        window_->show();
        test::drainEvents();
        return screen;
    }
    template <typename T>
    T* find(const QString& name) const
    {
        return window_->findChild<T*>(name);
    }
    // The listeners ask the server again after a poll interval of the (fake) clock.
    void poll() { clock_->advance(clients_->firestore().settings().pollIntervalMs); }

    // The guard sets the process's local zone for the life of the fixture, so the screen's idea of
    // "today" agrees with the times that zone_ computes.
    ScopedLocalZone zoneGuard_{QByteArray("Europe/Zagreb")};
    LocalZone zone_ = LocalZone::fromId("Europe/Zagreb");
    std::unique_ptr<FakeClock> clock_;
    std::unique_ptr<ScopedClockOverride> clockOverride_;
    SettableAccountSource account_;
    TemplatesProvider templates_;
    GlobalTemplateProvider selection_;
    EntryLogsScreenServices services_;
    QStringList locations_;
    // Declared last, so it is destroyed before the providers that its screen points to.
    std::unique_ptr<QWidget> window_;
};

} // namespace

// One scan more than a page of 25: page-00 is the newest at 17:59 and page-25 the oldest at 17:34,
// so the first page ends at page-24 and leaves one scan for Load More.
TEST_F(EntryLogsScreenTest, ShowsPagesOfTwentyFiveAndACachedShortAnswerKeepsLoadMoreBusy)
{
    const qint64 now = startClockAt(QDate(2026, 2, 2), QTime(18, 0));
    std::vector<std::pair<QString, Map>> scans;
    for (int i = 0; i < 26; ++i) {
        scans.push_back(
            {QStringLiteral("page-%1").arg(i, 2, 10, QLatin1Char('0')), scan("t1", now - (i + 1) * 60'000)});
    }
    write(scans);
    EntryLogsScreen* screen = show();
    // The screen redraws on the turn after its feed answers: wait for the rows a user sees.
    ASSERT_TRUE(waitFor([&] {
        return !screen->loading() && screen->events().size() == 25 && find<QWidget>("entry-log-page-00") != nullptr;
    }));
    EXPECT_TRUE(screen->hasMore());
    auto* footer = find<MerovinLoadMore>("entry-logs-load-more");
    ASSERT_TRUE(footer);

    // A sandbox started outside the test cannot be stopped from here; the checks of the first page
    // have already run by then.
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "stops the sandbox";
    }
    // Offline, the larger page is answered from the cache, short of the new limit: Load More stays busy.
    sandbox_->stop();
    // Taken before the click, so the wait below can only be met by an answer to the larger limit.
    const int answers = screen->answers();
    ASSERT_FALSE(footer->button()->rect().isEmpty());
    QTest::mouseClick(footer->button(), Qt::LeftButton);
    EXPECT_EQ(screen->limit(), 50);
    ASSERT_TRUE(waitFor([&] { return screen->answers() > answers; }));
    EXPECT_EQ(screen->events().size(), 26u); // this client wrote them, so its cache holds all
    // 26 events under a limit of 50 would normally mean the end of the log, but an answer from the
    // cache does not settle that.
    EXPECT_TRUE(screen->loadingMore());
    EXPECT_TRUE(screen->hasMore());
    // The server's answer ends it.
    ASSERT_TRUE(sandbox_->restart());
    // The listener waits on the fake clock, so it would not ask the restarted server without this
    // step.
    poll();
    ASSERT_TRUE(waitFor([&] { return !screen->loadingMore(); }));
    // The same 26 events, now from the server and short of 50, prove that nothing older is left.
    EXPECT_FALSE(screen->hasMore());
    EXPECT_EQ(screen->events().size(), 26u);
    test::drainEvents();
    // The footer has been removed with the last page, so the pointer taken above must not be used
    // from here on.
    EXPECT_FALSE(find<MerovinLoadMore>("entry-logs-load-more"));
}

TEST_F(EntryLogsScreenTest, AnAdmittedVisitAndItsRefusedRepeatShowOneMarkedRow)
{
    const qint64 now = startClockAt(QDate(2026, 2, 3), QTime(12, 0));
    EntryLogsScreen* screen = show();
    // The screen redraws on the turn after its feed answers: wait for what a user sees.
    EXPECT_TRUE(waitFor([&] { return !screen->loading() && find<QWidget>("entry-logs-empty") != nullptr; }));
    // The admitted visit falls at 11:59:50 and the refused repeat two seconds later, at 11:59:52.
    const QString admitted = visit(true, now - 10'000);
    const QString refused = visit(false, now - 8'000);
    ASSERT_FALSE(admitted.isEmpty());
    poll();
    ASSERT_TRUE(
        waitFor([&] { return !screen->events().empty() && find<QWidget>("entry-log-" + admitted) != nullptr; }));
    test::drainEvents();
    // Both visits were sent before the poll, so a single event shows that the refused one was left
    // out and not merely late.
    ASSERT_EQ(screen->events().size(), 1u);
    EXPECT_EQ(screen->events().front().id, admitted);
    EXPECT_FALSE(find<QWidget>("entry-log-" + refused));
    QWidget* badge = find<QWidget>("entry-log-event-" + admitted);
    ASSERT_TRUE(badge);
    // The platform mark is drawn by a wrapper around the event badge, so it is reached through the
    // badge's parent.
    auto* marked = qobject_cast<PlatformMarked*>(badge->parentWidget());
    ASSERT_TRUE(marked);
    ASSERT_TRUE(marked->platform());
    EXPECT_EQ(marked->platform()->id, "multisport");
    EXPECT_FALSE(marked->markRect().isEmpty());
    // A visit without a member is not tappable.
    QWidget* row = find<QWidget>("entry-log-" + admitted);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_TRUE(locations_.isEmpty());
}

// Firestore limits how many values one "in" filter takes, and 31 templates go past 30. The screen
// then reads unfiltered pages and drops foreign scans itself.
TEST_F(EntryLogsScreenTest, ThirtyOneTemplatesReadPagesOfTwoHundredFilteredOnTheDevice)
{
    const qint64 now = startClockAt(QDate(2026, 2, 4), QTime(20, 0));
    TemplateList records;
    QStringList ids;
    for (int i = 0; i < 31; ++i) {
        const QString id = QStringLiteral("loyal-%1").arg(i);
        ids << id;
        records.push_back(TemplateRecord{{"id", id.toStdString()}, {"type", "loyalty"}, {"userId", kOwner}});
    }
    templates_.deliver(records, false);
    selection_.setActiveTemplates(ids, records.front());
    std::vector<std::pair<QString, Map>> scans;
    // These fill a whole page of 200, from 19:59:59 back to 19:56:40, with a template that is not
    // among the 31 selected.
    for (int i = 0; i < 200; ++i) {
        scans.push_back({QStringLiteral("other-%1").arg(i), scan("not-admitted", now - (i + 1) * 1000)});
    }
    write(scans);
    EntryLogsScreen* screen = show();
    // The page came back full, so hasMore() holds although the filter leaves no row.
    ASSERT_TRUE(waitFor([&] { return !screen->loading() && screen->answers() > 0 && screen->hasMore(); }));
    test::drainEvents();
    EXPECT_EQ(screen->limit(), EntryLogsScreen::kDevicePageSize);
    EXPECT_TRUE(screen->events().empty());
    EXPECT_TRUE(find<QWidget>("entry-logs-empty"));
    // The button stands beside the empty state because older scans may still belong to a selected
    // template.
    EXPECT_TRUE(find<MerovinButton>("entry-logs-load-more"));
}

TEST_F(EntryLogsScreenTest, FillsInTheHolderAfterOneLookupPerPassAndOpensTheMember)
{
    const qint64 now = startClockAt(QDate(2026, 2, 5), QTime(9, 0));
    int lookups = 0;
    services_.memberForPass = [&lookups](QString, QString) -> QCoro::Task<PassHolder> {
        ++lookups;
        co_return PassHolder{QStringLiteral("member-7"), QStringLiteral("Ivo Kovač")};
    };
    // Both scans carry the same pass and no member name, so one lookup has to serve two rows.
    write({{"holder-a", scan("t1", now - 60'000, "pass-7")}, {"holder-b", scan("t1", now - 120'000, "pass-7")}});
    EntryLogsScreen* screen = show();
    ASSERT_TRUE(waitFor([&] { return screen->events().size() == 2; }));
    ASSERT_TRUE(waitFor([&] {
        QWidget* row = find<QWidget>("entry-log-holder-a");
        return row && row->accessibleName().contains("Ivo Kovač");
    })) << find<QWidget>("entry-log-holder-a")->accessibleName().toStdString();
    EXPECT_EQ(lookups, 1);
    QWidget* row = find<QWidget>("entry-log-holder-b");
    ASSERT_TRUE(row && !row->rect().isEmpty());
    // The tap goes to the older row, whose member can only come from the lookup it shares with the
    // first.
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(locations_, QStringList{"/members/member-7"});
}

TEST_F(EntryLogsScreenTest, CrossingMidnightResubscribesToTheNewEmptyDay)
{
    // Half a minute before midnight; the scan below is from 23:58:30 and belongs to the day that
    // is ending.
    const qint64 now = startClockAt(QDate(2026, 2, 6), QTime(23, 59, 30));
    write({{"late-scan", scan("t1", now - 60'000, {}, QStringLiteral("Ana Horvat"))}});
    EntryLogsScreen* screen = show();
    ASSERT_TRUE(waitFor([&] { return screen->events().size() == 1; }));
    const int subscriptions = screen->subscriptions();
    clock_->advance(30'000); // 23:59:60: not yet
    EXPECT_EQ(screen->subscriptions(), subscriptions);
    // The clock now reads 00:00:01. The new day is taken up after midnight has passed, not at the
    // exact stroke.
    clock_->advance(1'000);
    // Exactly one more: the change of day must not start a second listener.
    EXPECT_EQ(screen->subscriptions(), subscriptions + 1);
    ASSERT_TRUE(waitFor([&] { return !screen->loading(); }));
    test::drainEvents();
    EXPECT_TRUE(screen->events().empty());
    EXPECT_TRUE(find<QWidget>("entry-logs-empty"));
}

TEST_F(EntryLogsScreenTest, FollowsTheStoredScopeAndRefreshesOnceWhenTheSelectionChanges)
{
    const qint64 now = startClockAt(QDate(2026, 2, 7), QTime(10, 0));
    const TemplateList records{TemplateRecord{{"id", "gym"}, {"type", "generic"}, {"userId", kOwner}},
                               TemplateRecord{{"id", "cafe"}, {"type", "loyalty"}, {"userId", kOwner}}};
    templates_.deliver(records, false);
    selection_.setActiveTemplates({"gym"}, records[0]);
    write({{"scope-gym", scan("gym", now - 60'000)}, {"scope-cafe", scan("cafe", now - 120'000)}});
    EntryLogsScreen* screen = show();
    ASSERT_TRUE(waitFor([&] { return !screen->loading() && screen->answers() > 0; }));
    test::drainEvents();
    EXPECT_EQ(screen->events().size(), 1u); // the gym's family only
    // Counted after the events are drained, so a late subscription of the first scope is not taken
    // for a refresh.
    const int subscriptions = screen->subscriptions();

    selection_.setActiveTemplates({"cafe"}, records[1]);
    ASSERT_TRUE(waitFor([&] { return screen->subscriptions() > subscriptions && !screen->loading(); }));
    test::drainEvents();
    // The wait above accepts any rise; checking again after the drain catches a second, needless
    // refresh.
    EXPECT_EQ(screen->subscriptions(), subscriptions + 1);
    ASSERT_EQ(screen->events().size(), 1u);
    EXPECT_EQ(screen->events().front().id, "scope-cafe");

    // A stored scope of all templates is adopted when it arrives.
    window_.reset();
    // The selection is still the cafe alone, so two events on the new screen can only come from
    // the stored scope. It is stored before show() so that the screen finds it when it starts.
    test::runTask(preferences_->setString(kActivityTemplateScopeKey, QStringLiteral("all")));
    screen = show();
    ASSERT_TRUE(waitFor([&] { return !screen->loading() && screen->events().size() == 2; }));
}
