/*
 * Plays one camera stream in a surface that fills the widget. The constructor gets the address,
 * makes a player, connects it and only then starts the play task; if the address or the player
 * cannot be had, it logs that and leaves an empty view. The surface stays tiny until the first
 * frame arrives. Problems are only logged.
 */
#include "app/widgets/cameras/camera_video_view.h"

#include "app/log/log_categories.h"
#include "app/providers/cameras/camera_feed.h"
#include "app/utils/exception_text.h"
#include "platform/media/media_feed.h"
#include "platform/media/video_player.h"
#include "platform/media/video_surfaces.h"

#include <QResizeEvent>

namespace merovin {

namespace {

CameraVideoView::PlayerFactory& factory()
{
    // Empty until a factory is set, and views built before that get no player. A new factory
    // affects only views built later.
    static CameraVideoView::PlayerFactory make;
    return make;
}

void notPlaying(const QUrl& url, const QString& problem)
{
    qCDebug(lcDoors).noquote() << "not playing" << url.toString() << ":" << problem;
}

} // namespace

CameraVideoView::CameraVideoView(std::shared_ptr<CameraFeed> feed, CameraStream stream, bool hd, bool muted,
                                 std::optional<qint64> fromMs, QWidget* parent)
    : QWidget(parent), identity_(identityOf(stream.id, hd, fromMs))
{
    setObjectName(QStringLiteral("camera-video"));
    // Clicks go through to whatever lies beneath the video.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    try {
        // An early return here leaves the player and the surface null, which is why the other
        // methods check for them.
        url_ = feed->videoUrl(stream, hd, fromMs);
    } catch (const std::exception& error) {
        notPlaying(url_, QString::fromUtf8(error.what()));
        return;
    }
    if (factory()) {
        player_ = factory()();
    }
    if (!player_) {
        notPlaying(url_, QStringLiteral("no video player"));
        return;
    }
    player_->setVolume(muted ? 0 : 100);
    connect(player_.get(), &VideoPlayer::positionChanged, this, &CameraVideoView::positionChanged);
    connect(player_.get(), &VideoPlayer::stopped, this, [this](const QString& reason) { notPlaying(url_, reason); });
    surface_ = createVideoSurface(player_.get(), this);
    // Until the first picture the surface keeps out of sight, so the still below stays visible (an OpenGL
    // surface would cover it in black).
    connect(player_.get(), &VideoPlayer::frameChanged, this, [this] {
        if (!pictured_) {
            pictured_ = true;
            placeSurface();
        }
    });
    placeSurface();
    // The task does not capture the view. The play method takes the feed and the address by value,
    // so its coroutine keeps them after this lambda has returned; the player is only a bare
    // pointer.
    scope_.start([feed, player = player_.get(), url = url_] { return play(feed, player, url); });
}

CameraVideoView::~CameraVideoView()
{
    // The task uses the player through that bare pointer, so it is cancelled before the view's
    // members are destroyed.
    scope_.cancel();
}

// Stream cam1 in HD from 5000 gives cam1|HD|5000, and in SD without a start cam1|SD|none. A change
// of quality or start thus gives a different identity.
QString CameraVideoView::identityOf(const QString& streamId, bool hd, std::optional<qint64> fromMs)
{
    return streamId + (hd ? QStringLiteral("|HD|") : QStringLiteral("|SD|")) +
           (fromMs ? QString::number(*fromMs) : QStringLiteral("none"));
}

void CameraVideoView::setMuted(bool muted)
{
    if (player_) {
        player_->setVolume(muted ? 0 : 100);
    }
}

void CameraVideoView::setPlayerFactory(PlayerFactory make)
{
    factory() = std::move(make);
}

void CameraVideoView::resizeEvent(QResizeEvent*)
{
    placeSurface();
}

void CameraVideoView::placeSurface()
{
    if (surface_ != nullptr) {
        // A resize before the first frame keeps the single pixel; the frame handler then places
        // the surface at full size, once.
        surface_->setGeometry(pictured_ ? rect() : QRect(0, 0, 1, 1));
    }
}

// Runs the request that fills the media feed the player reads from. A success finishes the feed; a
// bad status, an exception or a cancellation fails it, so that the player does not wait for more
// data.
QCoro::Task<> CameraVideoView::play(std::shared_ptr<CameraFeed> cameras, VideoPlayer* player, QUrl url)
{
    auto feed = std::make_shared<MediaFeed>();
    try {
        QCoro::Task<HttpResponse> playing = cameras->play(player, url, feed);
        const HttpResponse answer = co_await std::move(playing);
        if (!answer.isSuccess()) {
            feed->fail();
            notPlaying(url, QStringLiteral("status %1").arg(answer.status));
            co_return;
        }
        feed->finish();
    } catch (const std::exception&) {
        feed->fail();
        notPlaying(url, exceptionText(std::current_exception()));
    } catch (const TaskCancelled&) {
        feed->fail(); // the player's reads end with the play
        // Passed on so that the task ends as cancelled; nothing is logged, as closing the view is
        // no playback problem.
        throw;
    }
}

} // namespace merovin
