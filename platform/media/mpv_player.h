#pragma once

#include "platform/media/video_player.h"

#include <QHash>
#include <QMutex>
#include <QSize>
#include <functional>
#include <memory>

class QLibrary;
struct mpv_handle;
struct mpv_render_context;
struct mpv_stream_cb_info;

namespace merovin {

struct MpvLibrary;

// The libmpv player: software rendering into a picture, or OpenGL rendering into a surface's framebuffer (no
// window of its own either way); media read through a custom stream protocol fed by the application's own
// client, so libmpv itself opens no connection. UI thread.
class MpvPlayer final : public VideoPlayer {
    Q_OBJECT
public:
    enum class Rendering { software, openGl };
    using ProcAddress = void* (*)(void* context, const char* name);

    // A started player over the loaded `library`; null when a function is missing or the core does not start.
    // With OpenGL rendering, pictures appear once a surface has attached its context.
    static std::unique_ptr<MpvPlayer> create(QLibrary* library, QObject* parent = nullptr,
                                             Rendering rendering = Rendering::software);
    ~MpvPlayer() override;

    QString backEnd() const override;
    QCoro::Task<> setPlayerProperty(QString name, QString value) override;
    QCoro::Task<QString> playerProperty(QString name) override;
    void open(std::shared_ptr<MediaFeed> feed, QString name) override;
    void setVolume(int volume) override;
    QImage frame() const override { return frame_; }

    Rendering rendering() const { return rendering_; }
    // OpenGL rendering, with the surface's context current: renders through `resolve`; `makeCurrent` makes that
    // context current again when the player goes first. False when libmpv refuses the context.
    bool attachOpenGl(ProcAddress resolve, std::function<void()> makeCurrent);
    // Draws the latest picture into framebuffer `fbo` of `pixels`, with the attached context current.
    void renderOpenGl(int fbo, QSize pixels);
    // Releases what libmpv holds of the attached context, which is current.
    void detachOpenGl();

private:
    MpvPlayer(const MpvLibrary& api, mpv_handle* handle, Rendering rendering, QObject* parent);
    bool start();
    void drainEvents();
    void renderFrame();
    static void wakeUp(void* self);
    static void renderUpdate(void* self);
    static int openStream(void* self, char* uri, mpv_stream_cb_info* info);

    const MpvLibrary& api_;
    mpv_handle* handle_ = nullptr;
    const Rendering rendering_;
    mpv_render_context* render_ = nullptr;
    std::function<void()> makeCurrent_;
    QImage frame_;
    QString name_;
    // Feeds by their stream URI, taken by the reading thread when libmpv opens them.
    QMutex feedsMutex_;
    QHash<QString, std::shared_ptr<MediaFeed>> feeds_;
    std::shared_ptr<MediaFeed> current_;
    int opened_ = 0;
};

} // namespace merovin
