/*
 * Drives a libmpv core that reads its media from feeds and reports back on the player's thread.
 * open() files a feed under a fresh URI, and openStream() takes it when libmpv opens that URI;
 * reads then go straight to the feed. libmpv's wake-up and render callbacks only queue
 * drainEvents() and renderFrame(), which emit the signals. Teardown cancels the feeds, then frees
 * the render context, then the core.
 */
#include "platform/media/mpv_player.h"

#include "platform/errors/error.h"
#include "platform/media/media_feed.h"
#include "platform/media/mpv_library.h"

#include <mpv/render_gl.h>

#include <QMetaObject>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>

namespace merovin {

namespace {

constexpr char kProtocol[] = "merovinfeed";

// The cookie is a heap-allocated shared_ptr made by openStream(), so the feed lives as long as the
// stream, even after the player has dropped it. The results of read() already are what libmpv
// expects: a count, 0 at the end, -1 for an error.
std::int64_t readFeed(void* cookie, char* buffer, std::uint64_t size)
{
    return (*static_cast<std::shared_ptr<MediaFeed>*>(cookie))->read(buffer, size);
}

// The last call for this cookie, so its shared_ptr is deleted here; the cancel before it ends
// reads for any other holder of the feed.
void closeFeed(void* cookie)
{
    auto* feed = static_cast<std::shared_ptr<MediaFeed>*>(cookie);
    (*feed)->cancel();
    delete feed;
}

// May come from another thread while readFeed() is blocked: it wakes that read and leaves the
// cookie for closeFeed() to delete.
void cancelFeed(void* cookie)
{
    (*static_cast<std::shared_ptr<MediaFeed>*>(cookie))->cancel();
}

} // namespace

std::unique_ptr<MpvPlayer> MpvPlayer::create(QLibrary* library, QObject* parent, Rendering rendering)
{
    const MpvLibrary* api = MpvLibrary::resolve(library);
    if (api == nullptr) {
        return nullptr;
    }
    mpv_handle* handle = api->create();
    if (handle == nullptr) {
        return nullptr;
    }
    // From here the player owns the handle, so a failed start is undone by its destructor, render
    // context included.
    std::unique_ptr<MpvPlayer> player(new MpvPlayer(*api, handle, rendering, parent));
    if (!player->start()) {
        return nullptr;
    }
    return player;
}

MpvPlayer::MpvPlayer(const MpvLibrary& api, mpv_handle* handle, Rendering rendering, QObject* parent)
    : VideoPlayer(parent), api_(api), handle_(handle), rendering_(rendering)
{
}

bool MpvPlayer::start()
{
    // Options are set before initialize(), as some have no effect later. vo=libmpv hands pictures
    // to the render context instead of a window, and idle=yes keeps the core running with no media
    // loaded.
    api_.setOptionString(handle_, "vo", "libmpv");
    api_.setOptionString(handle_, "hwdec", "no");
    api_.setOptionString(handle_, "terminal", "no");
    api_.setOptionString(handle_, "input-default-bindings", "no");
    api_.setOptionString(handle_, "osc", "no");
    api_.setOptionString(handle_, "idle", "yes");
    api_.setOptionString(handle_, "audio-display", "no");
    api_.setOptionString(handle_, "ytdl", "no");
    if (api_.initialize(handle_) < 0) {
        return false;
    }
    if (rendering_ == Rendering::software) {
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (api_.renderCreate(&render_, handle_, params) < 0) {
            render_ = nullptr;
            return false;
        }
        api_.renderSetUpdateCallback(render_, &MpvPlayer::renderUpdate, this);
    }
    if (api_.streamCbAddRo(handle_, kProtocol, this, &MpvPlayer::openStream) < 0) {
        return false;
    }
    api_.observeProperty(handle_, 0, "time-pos", MPV_FORMAT_DOUBLE);
    api_.setWakeupCallback(handle_, &MpvPlayer::wakeUp, this);
    return true;
}

bool MpvPlayer::attachOpenGl(ProcAddress resolve, std::function<void()> makeCurrent)
{
    if (rendering_ != Rendering::openGl || render_ != nullptr) {
        return render_ != nullptr;
    }
    mpv_opengl_init_params init{resolve, nullptr};
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
                                 {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &init},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (api_.renderCreate(&render_, handle_, params) < 0) {
        render_ = nullptr;
        return false;
    }
    makeCurrent_ = std::move(makeCurrent);
    api_.renderSetUpdateCallback(render_, &MpvPlayer::renderUpdate, this);
    return true;
}

void MpvPlayer::renderOpenGl(int fbo, QSize pixels)
{
    if (rendering_ != Rendering::openGl || render_ == nullptr) {
        return;
    }
    mpv_opengl_fbo target{fbo, pixels.width(), pixels.height(), 0};
    int flip = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &target}, {MPV_RENDER_PARAM_FLIP_Y, &flip}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    api_.render(render_, params);
}

void MpvPlayer::detachOpenGl()
{
    if (rendering_ != Rendering::openGl || render_ == nullptr) {
        return;
    }
    // The callback goes first, so that none arrives for a freed context. A renderFrame() already
    // queued finds render_ null and returns.
    api_.renderSetUpdateCallback(render_, nullptr, nullptr);
    api_.renderFree(render_);
    render_ = nullptr;
    makeCurrent_ = nullptr;
}

MpvPlayer::~MpvPlayer()
{
    {
        // Feeds not yet opened are cancelled here; the latest one, if openStream() has taken it,
        // is reached through current_. Ending blocked reads lets terminateDestroy() finish, as it
        // waits for the core.
        QMutexLocker lock(&feedsMutex_);
        for (const auto& feed : std::as_const(feeds_)) {
            feed->cancel();
        }
        feeds_.clear();
    }
    if (current_) {
        current_->cancel();
    }
    api_.setWakeupCallback(handle_, nullptr, nullptr);
    if (render_ != nullptr) {
        // An OpenGL context is released with its own context current.
        if (makeCurrent_) {
            makeCurrent_();
        }
        api_.renderSetUpdateCallback(render_, nullptr, nullptr);
        api_.renderFree(render_);
    }
    api_.terminateDestroy(handle_);
}

QString MpvPlayer::backEnd() const
{
    return QStringLiteral("libmpv");
}

QCoro::Task<> MpvPlayer::setPlayerProperty(QString name, QString value)
{
    const int result = api_.setPropertyString(handle_, name.toUtf8().constData(), value.toUtf8().constData());
    if (result < 0) {
        throw Error({"media", "property"}, "libmpv refused " + name.toStdString() + ": " + api_.errorString(result));
    }
    co_return;
}

QCoro::Task<QString> MpvPlayer::playerProperty(QString name)
{
    char* raw = api_.getPropertyString(handle_, name.toUtf8().constData());
    if (raw == nullptr) {
        co_return QString();
    }
    const QString value = QString::fromUtf8(raw);
    api_.free(raw);
    co_return value;
}

void MpvPlayer::open(std::shared_ptr<MediaFeed> feed, QString name)
{
    if (current_) {
        current_->cancel();
    }
    current_ = feed;
    name_ = std::move(name);
    const QString uri = QString::fromLatin1(kProtocol) + QStringLiteral("://") + QString::number(++opened_);
    {
        // Filed before loadfile is sent, since libmpv may call openStream() from its own thread at
        // once.
        QMutexLocker lock(&feedsMutex_);
        feeds_.insert(uri, std::move(feed));
    }
    const QByteArray target = uri.toUtf8();
    const char* command[] = {"loadfile", target.constData(), "replace", nullptr};
    api_.command(handle_, command);
}

void MpvPlayer::setVolume(int volume)
{
    api_.setPropertyString(handle_, "volume", QByteArray::number(std::clamp(volume, 0, 100)).constData());
}

int MpvPlayer::openStream(void* self, char* uri, mpv_stream_cb_info* info)
{
    auto* player = static_cast<MpvPlayer*>(self);
    std::shared_ptr<MediaFeed> feed;
    {
        QMutexLocker lock(&player->feedsMutex_);
        // take() removes the entry, so a URI opens once; a second try, or a feed cleared by the
        // destructor, gives MPV_ERROR_LOADING_FAILED.
        feed = player->feeds_.take(QString::fromUtf8(uri));
    }
    if (!feed) {
        return MPV_ERROR_LOADING_FAILED;
    }
    info->cookie = new std::shared_ptr<MediaFeed>(std::move(feed));
    info->read_fn = &readFeed;
    info->close_fn = &closeFeed;
    info->cancel_fn = &cancelFeed;
    return 0;
}

// Can run on a libmpv thread, and calling the client API from this callback is not allowed, so the
// work is queued to the player's thread.
void MpvPlayer::wakeUp(void* self)
{
    QMetaObject::invokeMethod(static_cast<MpvPlayer*>(self), &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::renderUpdate(void* self)
{
    QMetaObject::invokeMethod(static_cast<MpvPlayer*>(self), &MpvPlayer::renderFrame, Qt::QueuedConnection);
}

void MpvPlayer::drainEvents()
{
    // One wake-up can stand for several events, so the queue is emptied; the timeout of 0 keeps
    // waitEvent from blocking the thread.
    while (true) {
        mpv_event* event = api_.waitEvent(handle_, 0);
        if (event == nullptr || event->event_id == MPV_EVENT_NONE) {
            return;
        }
        if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
            const auto* change = static_cast<mpv_event_property*>(event->data);
            // With no position available the event carries MPV_FORMAT_NONE and no data, so the
            // format is checked before reading. Seconds become rounded milliseconds: 12.3456 gives
            // 12346.
            if (change->format == MPV_FORMAT_DOUBLE && qstrcmp(change->name, "time-pos") == 0) {
                emit positionChanged(std::llround(*static_cast<double*>(change->data) * 1000.0));
            }
        } else if (event->event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                emit stopped(name_ + QStringLiteral(": ") + QString::fromUtf8(api_.errorString(end->error)));
            } else if (end->reason == MPV_END_FILE_REASON_EOF) {
                emit stopped(name_ + QStringLiteral(": ended"));
            }
        }
    }
}

void MpvPlayer::renderFrame()
{
    // renderUpdate() has to follow an update callback with either kind of rendering; its flags
    // tell whether there is a new frame to draw.
    if (render_ == nullptr || (api_.renderUpdate(render_) & MPV_RENDER_UPDATE_FRAME) == 0) {
        return;
    }
    if (rendering_ == Rendering::openGl) {
        // The surface draws it in its next paint.
        emit frameChanged();
        return;
    }
    std::int64_t width = 0;
    std::int64_t height = 0;
    // A failed query leaves the 0, so the frame is skipped while there is no video size.
    api_.getProperty(handle_, "dwidth", MPV_FORMAT_INT64, &width);
    api_.getProperty(handle_, "dheight", MPV_FORMAT_INT64, &height);
    if (width <= 0 || height <= 0) {
        return;
    }
    // A new image for each frame: pictures given out by frame() share their pixels with frame_,
    // and stay as they were.
    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    int size[2] = {picture.width(), picture.height()};
    size_t stride = static_cast<size_t>(picture.bytesPerLine());
    // Bytes in the order blue, green, red, padding, which is how Format_RGB32 lies in
    // little-endian memory. At 1920 pixels wide the stride is 7680 bytes.
    char format[] = "bgr0";
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, size},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, picture.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (api_.render(render_, params) < 0) {
        return;
    }
    frame_ = std::move(picture);
    emit frameChanged();
}

} // namespace merovin
