/*
 * Checks the analytics screens from request to painted pixels, with the app API played by an HTTP
 * server inside the test. A test prepares answer_, status_ or hold_, builds a screen with show(),
 * and waits until the content or another state is visible. The screen's requests are collected in
 * requests_, its chosen range in stored_, and its navigation in pushed_ and opened_. Widgets are
 * found by object name and mostly read through their accessible names. Everything runs on one
 * event loop, so answers arrive only while a test waits or drains events.
 */
#include "app/config/auth_endpoints.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/templates_provider.h"
#include "app/screens/analytics/analytics_tab.h"
#include "app/screens/analytics/desktop_analytics_screen.h"
#include "app/screens/analytics/loyalty_analytics_screen.h"
#include "app/screens/analytics/loyalty_member_list_screen.h"
#include "app/screens/analytics/template_analytics_screen.h"
#include "app/screens/desktop/desktop_inner_navigator.h"
#include "app/services/analytics/analytics_service.h"
#include "app/widgets/analytics/action_row.h"
#include "app/widgets/analytics/kpi_tile.h"
#include "platform/http/loopback_server.h"
#include "platform/json/json.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

// A figure and its value in the period before. The tiles derive the change from the pair:
// kpi(0.42, 0.37) reads as 42% and +5 pp.
Json kpi(double value, double previous)
{
    return Json{{"value", value}, {"previous", previous}};
}

// How many pixels of two same-sized pictures differ by more than `tolerance` in a colour channel.
int pixelsApart(const QImage& a, const QImage& b, int tolerance)
{
    // Pictures of different size count as wholly different, so a change of size cannot pass as a
    // match.
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // A pixel counts once, as soon as one channel is out of tolerance. With a tolerance of
            // 8, a difference of 8 still passes and 9 does not.
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance) {
                ++apart;
            }
        }
    }
    return apart;
}

// A loyalty report with every section, as the back end answers one.
Json fullReport(const std::string& range = "30d")
{
    // Tests alter a copy of this report to set up their case. One that asks for another range
    // passes that key, so that the answer fits the request.
    Json buckets = Json::array();
    for (int day = 1; day <= 7; ++day) {
        // The day is appended to a fixed "0", which gives valid dates only up to the 9th.
        buckets.push_back({{"t", "2026-03-0" + std::to_string(day)},
                           {"visits", day},
                           {"newMembers", 1},
                           {"stampsAdded", day},
                           {"rewardsRedeemed", 0}});
    }
    Json peak = Json::array();
    for (int day = 0; day < 7; ++day) {
        Json row = Json::array();
        for (int hour = 0; hour < 24; ++hour) {
            // One busy hour per day, moving on by an hour each day: 9 o'clock in the first row, 15
            // o'clock in the seventh.
            row.push_back(hour == 9 + day ? 3 : 0);
        }
        peak.push_back(row);
    }
    // The screens shorten this pass id to "Card ••AB12", and 7 stamps on the report's card of 10
    // read as "7/10". The last visit is 5 March 2026, 08:40 UTC.
    const Json member = {{"passId", "pass-ab12"}, {"memberId", "m-1"},  {"stamps", 7},
                         {"visits", 9},           {"visitsInRange", 4}, {"lastVisitAt", 1772700000000}};
    // The figures agree with one another: the daily visits 1 to 7 add up to 28, as do the two
    // locations (20 + 8), and both the segments and the wallet split add up to the 40 members.
    // Keep the sums in step when changing a number.
    return Json{{"range", {{"key", range}}},
                {"template", {{"programme", {{"stamps", true}, {"points", false}, {"cardSize", 10}}}}},
                {"kpis",
                 {{"members", kpi(40, 38)},
                  {"activeMembers", kpi(20, 18)},
                  {"visits", kpi(28, 20)},
                  {"newMembers", kpi(7, 5)},
                  {"returningRate", kpi(0.42, 0.37)},
                  {"rewardsRedeemed", kpi(3, 2)}}},
                {"tracking", {{"partialSince", "2026-02-01"}}},
                {"trend", {{"buckets", buckets}}},
                {"peakTimes", peak},
                {"retention", {{"returningRate", 0.42}, {"cameBackRate", 0.3}, {"medianDaysBetweenVisits", 6.5}}},
                {"funnel", {{"joined", 40}, {"inWallet", 30}, {"cameBack", 10}, {"rewardSteps", false}}},
                {"wallet", {{"apple", 10}, {"google", 12}, {"notInWallet", 18}, {"installs", 4}, {"removals", 1}}},
                {"rewards", {{"rewardsEarned", 5}, {"rewardsRedeemed", 3}, {"readyToRedeem", 2}, {"nearReward", 4}}},
                {"segments",
                 {{"new", 3},
                  {"regular", 10},
                  {"vip", 2},
                  {"occasional", 5},
                  {"atRisk", 12},
                  {"lost", 8},
                  {"atRiskAfterDays", 21}}},
                {"lists", {{"readyToRedeem", Json::array({member})}, {"atRisk", Json::array()}}},
                {"topMembers", Json::array({member})},
                {"locations", Json::array({{{"id", "a"}, {"name", "Front desk"}, {"visits", 20}},
                                           {{"id", "b"}, {"name", "Savska"}, {"visits", 8}}})}};
}

// The app API on a loopback listener: answers the prepared report (or status), can hold answers back.
class AnalyticsScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server has to listen before its base URL is read into the endpoints below.
        ASSERT_TRUE(server_.listen());
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = server_.baseUrl().toString();
        // The endpoints are global to the process; TearDown() puts them back so that other tests
        // do not call this server.
        AuthEndpoints::setForTesting(endpoints);
        window_ = new QWidget;
        window_->resize(760, 2400);
        auto* scope = new MerovinDesktopScope(new QWidget, window_);
        scope->setGeometry(window_->rect());
        content_ = scope->child();
        // The layout installs itself on content_, and show() relies on finding it there.
        new QVBoxLayout(content_);
        window_->show();
    }
    void TearDown() override
    {
        // The screens go with the window while the endpoints still name the test server; the drain
        // afterwards lets work they left in the event loop finish before the members are
        // destroyed.
        delete window_;
        AuthEndpoints::resetForTesting();
        test::drainEvents(2);
    }

    // The callbacks capture the fixture, so a screen must not outlive it. Each call builds a new
    // set around the same stored_, which is how a later screen sees the range an earlier one
    // saved.
    AnalyticsScreenServices services()
    {
        AnalyticsScreenServices s;
        auto http = http_;
        s.reports.service = [http]() -> std::optional<AnalyticsService> {
            return AnalyticsService(AuthedHttp::owner(QStringLiteral("key-1"), http));
        };
        s.readRange = [this] { return stored_; };
        s.writeRange = [this](const QString& key) { stored_ = key; };
        s.reports.timeZone = [] { return std::optional<QString>(QStringLiteral("Europe/Ljubljana")); };
        // The page is only recorded: it is neither shown nor given a parent, so the test that
        // causes a push has to delete it.
        s.push = [this](QWidget* page) { pushed_.append(page); };
        s.openMember = [this](const QString& id) { opened_.append(id); };
        return s;
    }
    template <typename Screen, typename... Args>
    Screen* show(Args&&... args)
    {
        // The services are added as the last argument, so a screen shown this way must take them
        // last in its constructor.
        auto* screen = new Screen(std::forward<Args>(args)..., services());
        content_->layout()->addWidget(screen);
        return screen;
    }
    template <typename Done>
    static bool waitFor(Done done, int limitMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        // The condition is tested before the first wait, so one that already holds costs no delay.
        // qWait() runs the event loop, without which neither the client nor the server would move.
        while (!done()) {
            if (timer.elapsed() > limitMs) {
                return false;
            }
            QTest::qWait(5);
        }
        // Two more turns let updates posted by the same change settle, so checks right after a
        // wait see the finished layout. A timeout returns without them.
        test::drainEvents(2);
        return true;
    }
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        T* widget = window_->findChild<T*>(name);
        // Only the first widget of that name is looked at, and it has to be visible and have an
        // area. Null therefore means "not shown", not "does not exist".
        return widget && widget->isVisible() && !widget->rect().isEmpty() ? widget : nullptr;
    }
    template <typename T = QWidget>
    QList<T*> all(const QString& name) const
    {
        QList<T*> shown;
        for (T* widget : window_->findChildren<T*>(name)) {
            // Unlike find(), this keeps visible widgets that have no area yet.
            if (widget->isVisible()) {
                shown << widget;
            }
        }
        return shown;
    }
    QStringList pillsOf(const QString& row, bool selectedOnly = false) const
    {
        QStringList labels;
        QWidget* holder = find(row);
        // A row that is not shown gives an empty list, so a comparison fails with a readable
        // message instead of a null access.
        if (holder == nullptr) {
            return labels;
        }
        for (QWidget* pill : holder->findChildren<QWidget*>(QStringLiteral("analyticsPill"))) {
            if (!selectedOnly || pill->property("selected").toBool()) {
                labels << pill->accessibleName();
            }
        }
        return labels;
    }
    void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // Null when the row is not shown or has no such label. tap() does not check its argument, so
    // ask only for pills the current state shows.
    QWidget* pill(const QString& row, const QString& label) const
    {
        QWidget* holder = find(row);
        for (QWidget* pill :
             holder ? holder->findChildren<QWidget*>(QStringLiteral("analyticsPill")) : QList<QWidget*>()) {
            if (pill->accessibleName() == label) {
                return pill;
            }
        }
        return nullptr;
    }
    bool contentShown() const { return find(QStringLiteral("analyticsContent")) != nullptr; }

    QList<HttpRequest> requests_;
    // Any status but 200 is answered with an empty object, and answer_ is then ignored.
    int status_ = 200;
    Json answer_ = fullReport();
    // While true, requests are recorded but not answered; clearing it releases the waiting ones
    // within about 5 ms.
    bool hold_ = false;
    // Answers a full report of the range asked for.
    bool echoRange_ = false;
    // Plays the saved preference: empty means that no range was ever stored.
    std::optional<QString> stored_;
    QList<QWidget*> pushed_;
    QStringList opened_;
    QWidget* window_ = nullptr;
    QWidget* content_ = nullptr;
    // Declared after the fields its handler uses, so the server is destroyed before them.
    LoopbackHttpServer server_{[this](HttpRequest request) -> QCoro::Task<HttpResponse> {
        // Recorded before the hold, so a test can wait for a request whose answer is still kept
        // back. The status and the report are read after the hold, as they stand when the answer
        // is sent.
        requests_.append(request);
        while (hold_) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        }
        // Goes before status_ and answer_. Each answer is made from its own request, so two open
        // requests get different reports whichever is answered first.
        if (echoRange_) {
            const QString range = request.queryValue(QStringLiteral("range")).value_or(QString());
            co_return HttpResponse::json(200, fullReport(range.toStdString()));
        }
        co_return status_ == 200 ? HttpResponse::json(200, answer_) : HttpResponse::json(status_, Json::object());
    }};
    std::shared_ptr<HttpClient> http_ = std::make_shared<HttpClient>();
};

// A known stored range is sent as it is; the unknown "12d" falls back to "30d", both in the
// request and in the selected pill.
TEST_F(AnalyticsScreensTest, TheStoredRangeDecidesTheFirstRequest)
{
    for (const auto& [stored, sent, label] :
         {std::tuple{"90d", "90d", "90 days"}, std::tuple{"12d", "30d", "30 days"}}) {
        stored_ = QString::fromLatin1(stored);
        // Cleared so that the count of one below belongs to this round only.
        requests_.clear();
        answer_ = fullReport(sent);
        auto* screen = show<LoyaltyAnalyticsScreen>(QStringLiteral("tpl-1"));
        ASSERT_TRUE(waitFor([&] { return contentShown(); }));
        ASSERT_EQ(requests_.size(), 1);
        EXPECT_EQ(requests_[0].queryValue(QStringLiteral("range")), QString::fromLatin1(sent));
        EXPECT_EQ(requests_[0].queryValue(QStringLiteral("tz")), QStringLiteral("Europe/Ljubljana"));
        EXPECT_EQ(pillsOf(QStringLiteral("analyticsPills"), true).value(0), QString::fromLatin1(label));
        // The selected pill again sends nothing.
        tap(pill(QStringLiteral("analyticsPills"), QString::fromLatin1(label)));
        test::drainEvents(3);
        EXPECT_EQ(requests_.size(), 1);
        // The old screen has to go before the next round, or its content would satisfy
        // contentShown() at once.
        delete screen;
        test::drainEvents(2);
    }
}

TEST_F(AnalyticsScreensTest, MembersFillsAnOddGridAndEverySectionShows)
{
    show<LoyaltyAnalyticsScreen>(QStringLiteral("tpl-1"));
    ASSERT_TRUE(waitFor([&] { return contentShown(); }));
    const QList<QWidget*> tiles = all(QStringLiteral("kpiTile"));
    // Without Members the report has five tiles, an odd number, so Members is added as the sixth
    // and stands last.
    ASSERT_EQ(tiles.size(), 6);
    EXPECT_TRUE(tiles.last()->accessibleName().startsWith(QStringLiteral("Members, 40")));
    EXPECT_EQ(tiles[3]->accessibleName(), QStringLiteral("Returning, 42%, +5 pp"));
    for (const char* section : {"sectionActOn", "sectionActivity", "sectionPeak", "sectionJourney", "sectionWallet",
                                "sectionRewards", "sectionRetention", "sectionTopMembers", "sectionLocations"}) {
        EXPECT_NE(find(QString::fromLatin1(section)), nullptr) << section;
    }
    EXPECT_NE(find(QStringLiteral("trackingNote")), nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("memberName"))->text(), QStringLiteral("Card ••AB12"));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("memberDetail"))->text().startsWith(QStringLiteral("7/10 · Last visit ")));
    // Joined, in the wallet and came back; with rewardSteps false the reward steps add no rows.
    EXPECT_EQ(find(QStringLiteral("sectionJourney"))->findChildren<QWidget*>(QStringLiteral("funnelRow")).size(), 3);

    // The at-risk row has no list behind it; the ready row opens its members.
    QList<ActionRow*> rows = window_->findChildren<ActionRow*>(QStringLiteral("actionRow"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0]->hasChevron());
    EXPECT_FALSE(rows[2]->hasChevron());
    // The row without a list is tapped first, so the single pushed page below shows that this tap
    // did nothing and the next one worked.
    tap(rows[2]);
    tap(rows[0]);
    ASSERT_EQ(pushed_.size(), 1);
    EXPECT_NE(qobject_cast<LoyaltyMemberListScreen*>(pushed_[0]), nullptr);
    // The recording push gave these pages no owner.
    qDeleteAll(pushed_);

    Json sixth = fullReport();
    // A sixth figure of its own makes the grid even, so Members drops out and Stamps takes the
    // last place: still six tiles.
    sixth["kpis"]["stampsAdded"] = kpi(30, 25);
    answer_ = sixth;
    tap(find(QStringLiteral("analyticsRefresh")));
    // The old tiles may stay up during a refresh, so the wait is for the new last tile and not
    // just for content.
    ASSERT_TRUE(waitFor([&] {
        return !all(QStringLiteral("kpiTile")).isEmpty() &&
               all(QStringLiteral("kpiTile")).last()->accessibleName().startsWith(QStringLiteral("Stamps"));
    }));
    EXPECT_EQ(all(QStringLiteral("kpiTile")).size(), 6);
}

TEST_F(AnalyticsScreensTest, NoMembersShowsOnlyThePanelAndAPointsProgrammeDropsStampRows)
{
    Json empty = fullReport();
    // Only the current value counts: 0 members gives the empty panel even though the period before
    // had 3.
    empty["kpis"]["members"] = kpi(0.0, 3);
    answer_ = empty;
    auto* screen = show<LoyaltyAnalyticsScreen>(QStringLiteral("tpl-1"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("analyticsNoMembers")) != nullptr; }));
    EXPECT_FALSE(contentShown());
    delete screen;

    Json points = fullReport();
    // The programme is replaced as a whole, so the card size goes along with the stamps.
    points["template"]["programme"] = {{"stamps", false}, {"points", true}};
    points["kpis"]["pointsEarned"] = kpi(1200, 1000);
    points["rewards"] = {{"pointsEarned", 1200},
                         {"pointsSpent", 300},
                         {"pointsOutstanding", 5000},
                         {"readyToRedeem", 2},
                         {"nearReward", 4}};
    answer_ = points;
    show<LoyaltyAnalyticsScreen>(QStringLiteral("tpl-2"));
    ASSERT_TRUE(waitFor([&] { return contentShown(); }));
    EXPECT_EQ(pillsOf(QStringLiteral("metricPills")),
              (QStringList{QStringLiteral("Visits"), QStringLiteral("New members"), QStringLiteral("Points")}));
    const QList<ActionRow*> rows = window_->findChildren<ActionRow*>(QStringLiteral("actionRow"));
    // The report still says that 2 members are ready and 4 are near a reward, yet without stamps
    // only the at-risk row remains.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->property("row"), QStringLiteral("atRisk"));
    // The report still carries its partialSince date; the note is dropped because the programme
    // has no stamps.
    EXPECT_EQ(find(QStringLiteral("trackingNote")), nullptr);
    QWidget* rewards = find(QStringLiteral("sectionRewards"));
    ASSERT_NE(rewards, nullptr);
    int rewardRows = 0;
    for (QWidget* row : rewards->findChildren<QWidget*>(QStringLiteral("figureRow"))) {
        rewardRows += 1;
        EXPECT_EQ(row->property("row"), QStringLiteral("points"));
    }
    EXPECT_EQ(rewardRows, 1);
}

TEST_F(AnalyticsScreensTest, AFailedRefreshKeepsTheFiguresAndAFailedRangeChangeShowsRetry)
{
    auto* screen = show<LoyaltyAnalyticsScreen>(QStringLiteral("tpl-1"));
    ASSERT_TRUE(waitFor([&] { return contentShown(); }));
    status_ = 500;
    tap(find(QStringLiteral("analyticsRefresh")));
    // The request count rises before the answer is in, so the wait also needs loading() to end.
    ASSERT_TRUE(waitFor([&] { return requests_.size() == 2 && !screen->loading(); }));
    ASSERT_TRUE(contentShown());
    EXPECT_EQ(find(QStringLiteral("analyticsFailed")), nullptr);
    // A refresh dims the content; a failed one has to bring it back to full opacity and not leave
    // it faded.
    ASSERT_TRUE(waitFor([&] {
        auto* effect =
            qobject_cast<QGraphicsOpacityEffect*>(find(QStringLiteral("analyticsContent"))->graphicsEffect());
        return effect && qFuzzyCompare(effect->opacity(), 1.0);
    }));

    // The server still answers 500. The old figures belong to 30 days, so they may not stay under
    // a pill that says 7 days.
    tap(pill(QStringLiteral("analyticsPills"), QStringLiteral("7 days")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("analyticsFailed")) != nullptr; }));
    EXPECT_FALSE(contentShown());
    // The choice is saved although its report failed, so Retry and the next visit ask for 7 days.
    EXPECT_EQ(stored_, QStringLiteral("7d"));
    EXPECT_EQ(pillsOf(QStringLiteral("analyticsPills"), true), QStringList{QStringLiteral("7 days")});

    status_ = 200;
    // The answer has to change too, so that the retry gets a report of the range it asked for.
    answer_ = fullReport("7d");
    tap(find(QStringLiteral("analyticsRetry")));
    ASSERT_TRUE(waitFor([&] { return contentShown(); }));
}

TEST_F(AnalyticsScreensTest, ARefreshKeepsTheKeyboardFocusAndTheScrollPlace)
{
    // Lower than the report, so the list has something to scroll. The scope is in no layout, hence
    // its geometry is set by hand.
    window_->resize(760, 600);
    window_->findChild<MerovinDesktopScope*>()->setGeometry(window_->rect());
    auto* screen = show<LoyaltyAnalyticsScreen>(QStringLiteral("tpl-1"));
    window_->activateWindow();
    // Keyboard focus is given only inside an active window, so the cases below cannot start before
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    ASSERT_TRUE(waitFor([&] { return contentShown(); }));
    auto* list = find<QScrollArea>(QStringLiteral("analyticsList"));
    ASSERT_NE(list, nullptr);
    struct Case {
        const char* name;
        std::function<QWidget*()> focused;
        std::function<void()> refresh;
    };
    // The targets are functions because each is looked up when its case starts, after the refresh
    // of the case before.
    const std::vector<Case> cases{
        {"a range pill, refreshed from the code", [&] { return pill(QStringLiteral("analyticsPills"), "90 days"); },
         [&] { screen->reload(); }},
        {"the refresh action, pressed with Space", [&] { return find(QStringLiteral("analyticsRefresh")); },
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* target = c.focused();
        ASSERT_NE(target, nullptr);
        // Tab from the widget before it, as the keyboard gets there.
        target->previousInFocusChain()->setFocus(Qt::TabFocusReason);
        // Real Tab travel also proves that the target can be reached by keyboard; setting the
        // focus on it directly would not.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), target);
        // Halfway down, so a jump to the top or to the end would both show.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        const int at = list->verticalScrollBar()->value();
        ASSERT_GT(at, 0);
        const int before = requests_.size();

        c.refresh();
        ASSERT_TRUE(waitFor([&] { return requests_.size() == before + 1 && !screen->loading(); }));

        // Compares the widget itself: a pill or button rebuilt by the refresh would fail here even
        // with the same label.
        EXPECT_EQ(QApplication::focusWidget(), target);
        EXPECT_EQ(list->verticalScrollBar()->value(), at);
    }
}

// Scrolling the report after its fade shows what painting it afresh shows: the fade's cached picture of the
// report is never drawn at the place it was taken from.
TEST_F(AnalyticsScreensTest, AReportScrolledAfterItsFadeShowsWhatAFreshPaintShows)
{
    window_->resize(760, 600);
    window_->findChild<MerovinDesktopScope*>()->setGeometry(window_->rect());
    auto* screen = show<LoyaltyAnalyticsScreen>(QStringLiteral("tpl-1"));
    ASSERT_TRUE(waitFor([&] { return contentShown() && !screen->loading(); }));
    QWidget* content = find(QStringLiteral("analyticsContent"));
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(content->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    // The cached picture matters only once the fade has ended, so scrolling starts at full
    // opacity.
    ASSERT_TRUE(waitFor([&] { return fade->opacity() >= 1; }));
    auto* list = find<QScrollArea>(QStringLiteral("analyticsList"));
    ASSERT_NE(list, nullptr);
    // Reads the pixels from the screen. Rendering the widget into an image would paint it afresh
    // and hide what the scrolling left behind.
    const auto shown = [&] {
        const QPoint at = list->viewport()->mapTo(window_, QPoint());
        const QSize size = list->viewport()->size();
        return window_->screen()
            ->grabWindow(window_->winId(), at.x(), at.y(), size.width(), size.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // Six steps of 60 pixels with events between them, so each step is painted by itself instead
    // of as one jump of 360.
    for (int step = 0; step < 6; ++step) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + 60);
        test::drainEvents(2);
    }
    ASSERT_GT(list->verticalScrollBar()->value(), 0);
    const QImage scrolled = shown();
    // Forces the full repaint that the scrolled picture is compared with; the scroll position
    // stays the same.
    content->update();
    test::drainEvents(2);
    // A gradient painted in strips may round one step apart at a seam; a part drawn out of place is far off.
    EXPECT_EQ(pixelsApart(scrolled, shown(), 8), 0);
}

TEST_F(AnalyticsScreensTest, LeavingDuringALoadChangesNothing)
{
    hold_ = true;
    auto* screen = show<LoyaltyAnalyticsScreen>(QStringLiteral("tpl-1"));
    ASSERT_TRUE(waitFor([&] { return requests_.size() == 1; }));
    EXPECT_NE(find(QStringLiteral("analyticsLoading")), nullptr);
    // Deleted with its request still open: the answer comes later, to a screen that no longer
    // exists.
    delete screen;
    hold_ = false;
    // The held handler looks every 5 ms, so 50 ms is ample for the answer to be sent and received.
    QTest::qWait(50);
    test::drainEvents(3);
    // Searches directly and not through find(), so even a hidden leftover would be noticed.
    EXPECT_EQ(window_->findChild<QWidget*>(QStringLiteral("analyticsContent")), nullptr);
}

TEST_F(AnalyticsScreensTest, ARangePickedDuringALoadShowsOnlyItsOwnReport)
{
    // The 30-day and the 90-day request get reports that differ in their range, which tells them
    // apart below.
    echoRange_ = true;
    hold_ = true;
    auto* screen = show<LoyaltyAnalyticsScreen>(QStringLiteral("tpl-1"));
    ASSERT_TRUE(waitFor([&] { return requests_.size() == 1; }));
    tap(pill(QStringLiteral("analyticsPills"), QStringLiteral("90 days")));
    ASSERT_TRUE(waitFor([&] { return requests_.size() == 2; }));
    // Both answers are released together, so the outdated one can arrive right beside the wanted
    // one.
    hold_ = false;
    ASSERT_TRUE(waitFor([&] { return contentShown() && !screen->loading(); }));
    // Gives a late 30-day answer time to arrive and, if it were taken, to replace the report.
    QTest::qWait(30);
    ASSERT_TRUE(screen->report().has_value());
    EXPECT_EQ(screen->report()->range, LoyaltyRange::d90);
    EXPECT_EQ(pillsOf(QStringLiteral("analyticsPills"), true), QStringList{QStringLiteral("90 days")});
}

TEST_F(AnalyticsScreensTest, ALocationScopedReportHasNoActOnSection)
{
    Json scoped = fullReport();
    // The lists and segments that feed the section are still in the report, so the scope alone is
    // what removes it.
    scoped["scope"] = "location";
    answer_ = scoped;
    show<LoyaltyAnalyticsScreen>(QStringLiteral("tpl-1"));
    ASSERT_TRUE(waitFor([&] { return contentShown(); }));
    EXPECT_EQ(find(QStringLiteral("sectionActOn")), nullptr);
    EXPECT_NE(find(QStringLiteral("sectionActivity")), nullptr);
}

TEST_F(AnalyticsScreensTest, TheTemplateScreenShowsItsTilesAndSections)
{
    // A sparse report on purpose: expiring7 has no earlier value, the plan has no name, and the
    // only location has a number as its id.
    answer_ =
        Json{{"range", {{"key", "30d"}}},
             {"kpis",
              {{"members", kpi(12, 10)},
               {"checkIns", kpi(40, 30)},
               {"newMembers", kpi(3, 1)},
               {"expiring7", {{"value", 2}}},
               {"rejected", kpi(0, 2)}}},
             {"trend",
              {{"buckets", Json::array({{{"t", "2026-03-01"}, {"checkIns", 4}}, {{"t", "week 2"}, {"checkIns", 6}}})}}},
             {"byPlan", Json::array({{{"members", 3}}})},
             {"locations", Json::array({{{"id", 7}, {"checkIns", 5}}})}};
    show<TemplateAnalyticsScreen>(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    ASSERT_TRUE(waitFor([&] { return contentShown(); }));
    EXPECT_EQ(requests_[0].queryValue(QStringLiteral("templateIds")), QStringLiteral("a,b"));
    QStringList labels;
    for (QWidget* tile : all(QStringLiteral("kpiTile"))) {
        // Takes the text before the first ", ": "Entries, 40" gives "Entries".
        labels << tile->accessibleName().section(QStringLiteral(", "), 0, 0);
    }
    // The order is the screen's, not the report's, and rejected, whose current value is 0, gets no
    // tile.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Entries"), QStringLiteral("New members"), QStringLiteral("Members"),
                                   QStringLiteral("Expires within 7 days")}));
    EXPECT_NE(find(QStringLiteral("sectionPlans")), nullptr);
    // A plan without a name is still listed, with a dash in its place.
    EXPECT_EQ(find<QWidget>(QStringLiteral("funnelRow"))->accessibleName(), QStringLiteral("—: 3"));
    // The report's single location makes no section; the three in the next test do.
    EXPECT_EQ(find(QStringLiteral("sectionLocations")), nullptr);
    EXPECT_EQ(find(QStringLiteral("sectionPeak")), nullptr);
    EXPECT_EQ(pillsOf(QStringLiteral("metricPills")),
              (QStringList{QStringLiteral("Entries"), QStringLiteral("New members")}));
}

// Scans without a location come back as a location with an empty id; the metric pills sit whole in their row.
TEST_F(AnalyticsScreensTest, ScansWithoutALocationReadUnknownAndTheMetricPillsAreNotCut)
{
    answer_ = Json{{"range", {{"key", "30d"}}},
                   {"kpis", {{"checkIns", kpi(40, 30)}, {"newMembers", kpi(3, 1)}}},
                   {"trend", {{"buckets", Json::array({{{"t", "2026-03-01"}, {"checkIns", 4}}})}}},
                   {"locations", Json::array({{{"id", "a"}, {"name", "Front desk"}, {"checkIns", 88}},
                                              {{"id", 7}, {"checkIns", 5}},
                                              {{"id", ""}, {"name", " "}, {"checkIns", 3}}})}};
    show<TemplateAnalyticsScreen>(QStringList{QStringLiteral("a")});
    ASSERT_TRUE(waitFor([&] { return contentShown(); }));
    QWidget* locations = find(QStringLiteral("sectionLocations"));
    ASSERT_NE(locations, nullptr);
    QStringList rows;
    for (QWidget* row : locations->findChildren<QWidget*>(QStringLiteral("funnelRow"))) {
        rows << row->accessibleName();
    }
    // The name comes first, then the id, here the number 7 read as text. A blank name with an
    // empty id reads Unknown.
    EXPECT_EQ(rows,
              (QStringList{QStringLiteral("Front desk: 88"), QStringLiteral("7: 5"), QStringLiteral("Unknown: 3")}));

    QWidget* metrics = find(QStringLiteral("metricPills"));
    ASSERT_NE(metrics, nullptr);
    const QList<QWidget*> pills = metrics->findChildren<QWidget*>(QStringLiteral("analyticsPill"));
    ASSERT_EQ(pills.size(), 2);
    for (QWidget* pill : pills) {
        // The visible region is clipped by the parents, so it equals the pill's own rectangle only
        // when no part is cut off.
        const QRect shown = pill->visibleRegion().boundingRect();
        EXPECT_EQ(shown, pill->rect()) << pill->accessibleName().toStdString();
    }
}

TEST_F(AnalyticsScreensTest, TheDesktopPageFollowsTheSelectionAndClosesNestedPages)
{
    TemplatesProvider templates;
    TemplateRecord loyalty{{"id", "l-1"}, {"name", " Coffee "}, {"type", "loyalty"}};
    TemplateRecord second{{"id", "l-2"}, {"name", "Tea"}, {"type", "loyalty"}};
    TemplateRecord gym{{"id", "g-1"}, {"name", "Gym"}, {"type", "generic"}};
    templates.deliver({loyalty, second, gym}, false);
    GlobalTemplateProvider selection;
    selection.selectTemplate(QStringLiteral("l-1"), loyalty);
    auto* page = new DesktopAnalyticsScreen(&selection, &templates, services());
    content_->layout()->addWidget(page);
    ASSERT_TRUE(waitFor([&] { return contentShown(); }));
    // The key joins the kind of screen with the template id, so a change of either one calls for a
    // new page.
    EXPECT_EQ(page->key(), QStringLiteral("loyalty|l-1"));
    // With one template selected there is nothing to choose between, so the row of names is left
    // out.
    EXPECT_EQ(find(QStringLiteral("templatePills")), nullptr);
    ASSERT_NE(page->navigator(), nullptr);

    page->navigator()->push(new QLabel(QStringLiteral("nested")));
    // The report itself is the first page and the nested label the second.
    EXPECT_EQ(page->navigator()->depth(), 2);
    selection.setActiveTemplates({QStringLiteral("l-1"), QStringLiteral("l-2"), QStringLiteral("g-1")}, loyalty);
    test::drainEvents(3);
    // Widening the selection takes the navigator back to its first page, since a nested page would
    // still show the earlier choice.
    EXPECT_EQ(page->navigator()->depth(), 1);
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("templatePills")) != nullptr; }));
    // Names are shown trimmed: " Coffee " becomes "Coffee".
    EXPECT_EQ(pillsOf(QStringLiteral("templatePills")),
              (QStringList{QStringLiteral("Coffee"), QStringLiteral("Tea"), QStringLiteral("Gym")}));

    page->navigator()->push(new QLabel(QStringLiteral("nested")));
    // The gym is of another type, so the loyalty screen is replaced and not just reloaded.
    selection.setActiveTemplates({QStringLiteral("g-1")}, gym);
    ASSERT_TRUE(waitFor([&] { return window_->findChild<TemplateAnalyticsScreen*>() != nullptr; }));
    EXPECT_EQ(page->navigator()->depth(), 1);
    EXPECT_EQ(page->key(), QStringLiteral("generic|g-1"));
    EXPECT_EQ(window_->findChild<LoyaltyAnalyticsScreen*>(), nullptr);
}

// Wider than its 880 px column, the desktop page shows one background: no band beside the column.
TEST_F(AnalyticsScreensTest, TheDesktopPageHasOneBackgroundBesideItsColumn)
{
    window_->resize(1180, 820);
    window_->findChild<MerovinDesktopScope*>()->setGeometry(window_->rect());
    TemplatesProvider templates;
    TemplateRecord loyalty{{"id", "l-1"}, {"name", "Coffee"}, {"type", "loyalty"}};
    templates.deliver({loyalty}, false);
    GlobalTemplateProvider selection;
    selection.selectTemplate(QStringLiteral("l-1"), loyalty);
    auto* page = new DesktopAnalyticsScreen(&selection, &templates, services());
    content_->layout()->addWidget(page);
    ASSERT_TRUE(waitFor([&] { return contentShown(); }));
    test::drainEvents(3);
    // Without at least 20 pixels beside the column, both samples below could fall inside it and
    // the test would prove nothing.
    ASSERT_GT(page->width(), 880 + 20);
    const QPoint origin = page->mapTo(window_, QPoint());
    const QImage shot = window_->screen()
                            ->grabWindow(window_->winId(), origin.x(), origin.y(), page->width(), page->height())
                            .toImage();
    // Near the bottom edge; the two samples are taken 4 pixels in from the left and the right side
    // of the page.
    const int y = page->height() - 8;
    EXPECT_EQ(QColor(shot.pixel(4, y)).name().toStdString(),
              QColor(shot.pixel(page->width() - 4, y)).name().toStdString())
        << "inside the column and beside it";
}

// "a" is first read from templateId as "First" and then replaced by the later "Again". "b" has
// only spaces for a name, one record has no id, and "c" was not asked for, so a single entry is
// left.
TEST_F(AnalyticsScreensTest, TemplateNamesSkipBlankNamesAndKeepTheLastOfAnId)
{
    const TemplateList list = {TemplateRecord{{"templateId", "a"}, {"name", "  First  "}},
                               TemplateRecord{{"id", "b"}, {"name", "   "}}, TemplateRecord{{"name", "No id"}},
                               TemplateRecord{{"id", "a"}, {"name", "Again"}},
                               TemplateRecord{{"id", "c"}, {"name", "Other"}}};
    const QMap<QString, QString> names = AnalyticsTab::namesOf({QStringLiteral("a"), QStringLiteral("b")}, list);
    EXPECT_EQ(names, (QMap<QString, QString>{{QStringLiteral("a"), QStringLiteral("Again")}}));
}

} // namespace
