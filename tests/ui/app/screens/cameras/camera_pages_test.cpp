/*
 * Drives the camera grid, the live page and the entry footage button without network or video
 * decoding. The fixture swaps in a fake clock, an HTTP transport that records each URL and answers
 * from canned data, and a player factory that counts what it makes. Tests act through clicks, keys
 * or direct calls, then settle the event loop so that pending coroutines finish before anything is
 * checked. Timed behaviour moves only when a test advances the clock, apart from Qt's own
 * animations. The replacements are process-wide, so TearDown must remove them.
 */
#include "app/design/theme/camera_metrics.h"
#include "app/models/entry_footage.h"
#include "app/providers/cameras/camera_feed.h"
#include "app/screens/cameras/camera_live_page.h"
#include "app/screens/cameras/camera_page_turn.h"
#include "app/screens/cameras/entry_footage_button.h"
#include "app/screens/cameras/location_cameras_view.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cameras/camera_gateway_client.h"
#include "app/services/cameras/camera_token_service.h"
#include "app/widgets/cameras/camera_grid.h"
#include "app/widgets/cameras/camera_snapshot_tile.h"
#include "app/widgets/cameras/camera_timeline.h"
#include "app/widgets/cameras/camera_video_view.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "platform/media/video_player.h"
#include "tests/support/event_pump.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QTest>
#include <QUrlQuery>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

constexpr qint64 kMinute = 60000;

// A player that plays nothing; the test counts how many were made.
class CountedPlayer : public VideoPlayer {
public:
    QString backEnd() const override { return QStringLiteral("counted"); }
    QCoro::Task<> setPlayerProperty(QString, QString) override { co_return; }
    QCoro::Task<QString> playerProperty(QString) override { co_return QString(); }
    // Dropping the feed and URL means a started player sends no request of its own, so the
    // recorded calls come from the views alone.
    void open(std::shared_ptr<MediaFeed>, QString) override {}
    void setVolume(int volume) override { lastVolume = volume; }
    QImage frame() const override { return {}; }
    // Minus one means no volume was ever set, which keeps it distinct from the 0 that muting
    // sends.
    int lastVolume = -1;
};

QByteArray jpeg()
{
    // A real encoded picture is needed because the grid test expects the tile to hold an image
    // after loading.
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

QString iso(qint64 ms)
{
    // The UTC spec makes the text end in Z, so the result doesn't depend on the machine's time
    // zone. This format drops milliseconds.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate);
}

Location lobby()
{
    Location location;
    location.id = QStringLiteral("lobby");
    location.name = QStringLiteral("Lobby");
    // Tests rely on this order and on the door entry: index 1 is the door, the only stream with an
    // HD source (door-hd) and the only one with the last flag set. Index 3 is the last page.
    location.cameras = CameraConfig{QStringLiteral("https://cams-lobby.gateway.merovin.app"),
                                    {{QStringLiteral("floor"), QStringLiteral("Floor"), std::nullopt, false},
                                     {QStringLiteral("door"), QStringLiteral("Door"), QStringLiteral("door-hd"), true},
                                     {QStringLiteral("bar"), QStringLiteral("Bar"), std::nullopt, false},
                                     {QStringLiteral("yard"), QStringLiteral("Yard"), std::nullopt, false}}};
    return location;
}

// The camera views against a recorded transport: a token answer, stills and recordings (everything up to
// five minutes ago is recorded), on a fake clock, with counted players.
class CameraPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setInstance(&clock_);
        HttpClient::setTransportForTesting([this](HttpCall call) -> QCoro::Task<HttpResponse> {
            // Recorded before the path is matched, so refused and unknown requests count as well.
            calls_.push_back(call.url);
            const QString path = call.url.path();
            if (path.endsWith(QStringLiteral("/cameras/token"))) {
                // The flag is read on each request, so a test can refuse the first token and grant
                // the next one within the same view.
                co_return tokenRefused_ ? HttpResponse::text(500, "no")
                                        : HttpResponse::json(200, {{"clientId", "id"}, {"clientSecret", "secret"}});
            }
            if (path == QStringLiteral("/api/frame.jpeg")) {
                co_return HttpResponse::text(200, jpeg(), "image/jpeg");
            }
            if (path == QStringLiteral("/recordings")) {
                // The end follows the fake clock. At the starting time of 14:00 the single segment
                // ends at 13:55 and begins 48 hours before that.
                const qint64 end = clock_.nowMs() - 5 * kMinute;
                const Json segments = Json::array(
                    {{{"start", iso(end - 48 * 60 * kMinute).toStdString()}, {"end", iso(end).toStdString()}}});
                co_return HttpResponse::json(200, {{"segments", segments}});
            }
            co_return HttpResponse::empty(404);
        });
        CameraVideoView::setPlayerFactory([this]() -> std::unique_ptr<VideoPlayer> {
            ++playersMade_;
            return std::make_unique<CountedPlayer>();
        });
        session_.tokens = std::make_shared<CameraTokenService>(AuthedHttp::owner(QStringLiteral("key")));
        session_.http = &http_;
        session_.clock = &clock_;
        window_.resize(1000, 700);
        window_.show();
    }
    void TearDown() override
    {
        // Pages are deleted while the fake clock, transport and player factory are still
        // installed, so their destructors never meet the real ones.
        for (auto* page : window_.findChildren<CameraLivePage*>()) {
            delete page;
        }
        CameraVideoView::setPlayerFactory({});
        HttpClient::setTransportForTesting({});
        Clock::setInstance(nullptr);
    }

    // The session the views reach the cameras with, as the page builders hand it in.
    CameraSessionSource session()
    {
        // The session is copied out at the time of the call, not when the source is made.
        return [this] { return session_; };
    }
    std::shared_ptr<CameraFeed> gateway()
    {
        // Credentials are passed in directly, so pages opened this way don't depend on the token
        // answer.
        return std::make_shared<CameraFeed>(std::make_shared<CameraGatewayClient>(
            CameraGateway(*lobby().cameras, {"id", "secret"}), nullptr, http_, clock_));
    }
    CameraLivePage* openPage(std::optional<qint64> from = std::nullopt, int index = 0)
    {
        // An empty start time opens the page live, and a set one asks for playback from that
        // moment. The index picks the first camera.
        CameraLivePage* page = CameraLivePage::open(
            &window_, CameraLivePageOptions{gateway(), lobby().cameras->streams, index, from, QStringLiteral("Lobby")},
            clock_);
        settle();
        return page;
    }
    int callsTo(const QString& path) const
    {
        // Only the path is compared. The query is ignored, so stills of all four cameras add up to
        // one count.
        return static_cast<int>(
            std::count_if(calls_.begin(), calls_.end(), [&](const QUrl& url) { return url.path() == path; }));
    }
    void settle() { test::drainEvents(20); }
    void advance(qint64 ms)
    {
        clock_.advance(ms);
        // Work released by the new time runs in the event loop, so it has to be drained before a
        // test looks at the result.
        settle();
    }

    FakeClock clock_{QDateTime(QDate(2025, 3, 7), QTime(14, 0), Qt::UTC).toMSecsSinceEpoch()};
    HttpClient http_;
    CameraSession session_;
    std::vector<QUrl> calls_;
    bool tokenRefused_ = false;
    int playersMade_ = 0;
    // Declared last and so destroyed first: widgets still parented to the window go while the
    // clock, client and session they may use exist.
    QWidget window_;
};

} // namespace

TEST_F(CameraPages, TheGridOpensTheLivePageOnTheTappedCameraAndCoveredTilesMakeNoRequests)
{
    auto* view = new LocationCamerasView(lobby(), session(), &window_);
    view->setGeometry(window_.rect());
    view->show();
    settle();
    auto* grid = view->findChild<CameraGrid*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columns(), 3);
    ASSERT_EQ(grid->tiles().size(), 4);
    // One still for each of the four cameras.
    EXPECT_EQ(callsTo(QStringLiteral("/api/frame.jpeg")), 4);
    EXPECT_TRUE(grid->tiles()[1]->hasImage());

    CameraSnapshotTile* door = grid->tiles()[1];
    ASSERT_FALSE(door->rect().isEmpty());
    QTest::mouseClick(door, Qt::LeftButton, {}, door->rect().center());
    settle();
    auto* page = window_.findChild<CameraLivePage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->current(), 1);
    EXPECT_EQ(page->live(), 1);
    EXPECT_EQ(page->video()->url().toString(),
              QStringLiteral("https://cams-lobby.gateway.merovin.app/api/stream.mp4?src=door&mp4=flac"));

    // Baseline with the live page on top. Uncovered tiles reload every 10 seconds, so 35 seconds
    // would add three rounds, or 12 requests, if covered tiles kept going.
    const int stills = callsTo(QStringLiteral("/api/frame.jpeg"));
    advance(35000);
    EXPECT_EQ(callsTo(QStringLiteral("/api/frame.jpeg")), stills) << "covered tiles kept loading";

    page->close();
    settle();
    EXPECT_EQ(callsTo(QStringLiteral("/api/frame.jpeg")), stills + 4) << "uncovered tiles load at once";
    advance(10000);
    EXPECT_EQ(callsTo(QStringLiteral("/api/frame.jpeg")), stills + 8);
    // TearDown deletes only live pages, so the view is removed here while the fakes are still in
    // place.
    delete view;
}

TEST_F(CameraPages, AFailedTokenShowsTheUnavailableViewAndRetryShowsTheGrid)
{
    tokenRefused_ = true;
    auto* view = new LocationCamerasView(lobby(), session(), &window_);
    view->setGeometry(window_.rect());
    view->show();
    settle();
    auto* retry = view->findChild<QWidget*>(QStringLiteral("cameras-retry"));
    ASSERT_NE(view->findChild<QWidget*>(QStringLiteral("cameras-unavailable")), nullptr);
    ASSERT_NE(retry, nullptr);
    // Must change before the click, because the retry asks for the token again.
    tokenRefused_ = false;
    ASSERT_FALSE(retry->rect().isEmpty());
    QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
    settle();
    EXPECT_NE(view->findChild<CameraGrid*>(), nullptr);
    delete view;
}

TEST_F(CameraPages, ADragOnTheTimelineScrubsIntoRecordedFootage)
{
    CameraLivePage* page = openPage();
    ASSERT_NE(page, nullptr);
    CameraTimeline* timeline = page->timeline();
    // The width fixes the scale that the drag below is worked out from.
    timeline->setFixedWidth(600);
    settle();
    timeline->beginGesture();
    timeline->updateGesture(100, 1, 1); // 60 minutes over 600 px: 10 minutes back
    timeline->endGesture();
    settle();
    // That lands on 13:50, which is inside the recorded segment ending at 13:55.
    EXPECT_EQ(page->from(), clock_.nowMs() - 10 * kMinute);
    ASSERT_NE(page->video(), nullptr);
    EXPECT_TRUE(page->video()->url().path() == QStringLiteral("/playback.mp4"));
}

TEST_F(CameraPages, ThreeQuickSwipesStartOnePlayerOnTheLastPage)
{
    CameraLivePage* page = openPage();
    ASSERT_EQ(playersMade_, 1);
    // The presses fall at 0, 100 and 200 ms, and the loop ends at 300 ms, only 100 ms after the
    // last one. The page index has moved to 3 by then, while the video is still that of page 0.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(page, Qt::Key_Right);
        advance(100);
    }
    EXPECT_EQ(page->current(), 3);
    EXPECT_EQ(page->live(), 0) << "the first page's video runs on until the timer";
    EXPECT_EQ(playersMade_, 1);
    // Now 400 ms have passed since the last press. A single new player is made for page 3, and
    // none for pages 1 and 2, which were only passed through.
    advance(300);
    EXPECT_EQ(page->live(), 3);
    EXPECT_EQ(playersMade_, 2);
    QTest::keyClick(page, Qt::Key_Right);
    advance(400);
    EXPECT_EQ(page->current(), 3) << "no page after the last";
}

TEST_F(CameraPages, ATurnSlidesThePictureAwayEasingOutAndLeavesNothingBehind)
{
    CameraLivePage* page = openPage();
    QTest::keyClick(page, Qt::Key_Right);
    auto* turn = page->findChild<CameraPageTurn*>(QStringLiteral("camera-page-turn"));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->geometry(), page->rect());
    EXPECT_EQ(turn->animation()->duration(), kCameraMetrics.pageAnimationMs);
    EXPECT_EQ(turn->animation()->easingCurve().type(), QEasingCurve::OutCubic);
    // A second turn during the slide replaces it.
    QTest::keyClick(page, Qt::Key_Right);
    EXPECT_EQ(page->findChildren<CameraPageTurn*>().size(), 1);
    // Qt animations run on their own timer, not the fake clock, so the slide is moved to its end
    // by hand. The settle after it lets the finished overlay be removed.
    page->findChild<CameraPageTurn*>()->animation()->setCurrentTime(kCameraMetrics.pageAnimationMs);
    settle();
    EXPECT_TRUE(page->findChildren<CameraPageTurn*>().isEmpty());
    EXPECT_EQ(page->current(), 2);
}

TEST_F(CameraPages, MuteKeepsThePlayerAndHdReplacesIt)
{
    // Opens on the door, since the other streams have no HD source to switch to.
    CameraLivePage* page = openPage(std::nullopt, 1);
    VideoPlayer* first = page->video()->player();
    auto* sound = page->findChild<QWidget*>(QStringLiteral("camera-live-sound"));
    auto* hd = page->findChild<QWidget*>(QStringLiteral("camera-live-hd"));
    ASSERT_TRUE(sound && hd);
    ASSERT_FALSE(sound->rect().isEmpty());
    QTest::mouseClick(sound, Qt::LeftButton, {}, sound->rect().center());
    settle();
    EXPECT_TRUE(page->muted());
    EXPECT_EQ(page->video()->player(), first);
    // The cast holds because the fixture's factory makes no other kind of player.
    EXPECT_EQ(static_cast<CountedPlayer*>(first)->lastVolume, 0);
    QTest::mouseClick(hd, Qt::LeftButton, {}, hd->rect().center());
    settle();
    // The count is checked instead of the old pointer, because a new player could be given the
    // address of a freed one.
    EXPECT_EQ(playersMade_, 2);
    EXPECT_EQ(page->video()->url().toString(),
              QStringLiteral("https://cams-lobby.gateway.merovin.app/api/stream.mp4?src=door-hd&mp4=flac"));
}

TEST_F(CameraPages, OpeningJustBeforeNowGoesLiveAndJumpsMoveIntoPlayback)
{
    // Three seconds back is close enough to now that the page drops the start time and opens live.
    CameraLivePage* page = openPage(clock_.nowMs() - 3000);
    EXPECT_FALSE(page->from());
    EXPECT_EQ(page->live(), 0);
    QTest::keyClick(page, Qt::Key_L);
    settle();
    EXPECT_FALSE(page->from()) << "L does nothing while live";
    // A negative jump goes back in time: from live at 14:00 to playback at 13:40.
    page->jumpBy(-20 * kMinute);
    settle();
    EXPECT_EQ(page->from(), clock_.nowMs() - 20 * kMinute);
    page->goLive();
    EXPECT_FALSE(page->from());
}

TEST_F(CameraPages, TheEntryButtonPlaysTheEntryDoorCameraFromFiveSecondsBefore)
{
    ScanEvent event;
    event.id = QStringLiteral("e1");
    event.locationId = QStringLiteral("lobby");
    // The scan is at 13:00, well inside the recorded segment, so playback is expected from
    // 12:59:55.
    event.scanTime = clock_.nowMs() - 60 * kMinute;
    const std::optional<EntryFootage> footage = EntryFootage::of(event, {lobby()}, clock_.nowMs());
    ASSERT_TRUE(footage);
    QString error;
    auto* button = new EntryFootageButton(
        *footage, [&](QWidget*, const QString& message) { error = message; }, session(), &window_);
    button->show();
    settle();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settle();
    auto* page = window_.findChild<CameraLivePage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(error.isEmpty());
    // The door, at index 1, is chosen from the location's streams, not the first one in the list.
    EXPECT_EQ(page->current(), 1);
    EXPECT_EQ(page->live(), 1);
    EXPECT_EQ(page->from(), event.scanTime - 5000);
}

TEST_F(CameraPages, TheEntryButtonReportsAMissingTokenAndStaysUsable)
{
    tokenRefused_ = true;
    ScanEvent event;
    event.locationId = QStringLiteral("lobby");
    event.scanTime = clock_.nowMs();
    QString error;
    auto* button = new EntryFootageButton(
        *EntryFootage::of(event, {lobby()}, clock_.nowMs()), [&](QWidget*, const QString& message) { error = message; },
        session(), &window_);
    button->show();
    settle();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settle();
    // The failure reaches the caller through the callback. No page opens, and the button stays
    // enabled so the user can press it again.
    EXPECT_EQ(error, QStringLiteral("Cameras could not be loaded"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(window_.findChild<CameraLivePage*>(), nullptr);
}
