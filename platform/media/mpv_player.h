#pragma once

#include "platform/media/video_player.h"

#include <QHash>
#include <QMutex>
#include <memory>

class QLibrary;
struct mpv_handle;
struct mpv_render_context;
struct mpv_stream_cb_info;

namespace merovin {

struct MpvLibrary;

// The libmpv player: software rendering into a picture (no window of its own), media read through a custom
// stream protocol fed by the application's own client, so libmpv itself opens no connection. UI thread.
class MpvPlayer final : public VideoPlayer {
    Q_OBJECT
public:
    // A started player over the loaded `library`; null when a function is missing or the core does not start.
    static std::unique_ptr<MpvPlayer> create(QLibrary* library, QObject* parent = nullptr);
    ~MpvPlayer() override;

    QString backEnd() const override;
    QCoro::Task<> setPlayerProperty(QString name, QString value) override;
    QCoro::Task<QString> playerProperty(QString name) override;
    void open(std::shared_ptr<MediaFeed> feed, QString name) override;
    void setVolume(int volume) override;
    QImage frame() const override { return frame_; }

private:
    MpvPlayer(const MpvLibrary& api, mpv_handle* handle, QObject* parent);
    bool start();
    void drainEvents();
    void renderFrame();
    static void wakeUp(void* self);
    static void renderUpdate(void* self);
    static int openStream(void* self, char* uri, mpv_stream_cb_info* info);

    const MpvLibrary& api_;
    mpv_handle* handle_ = nullptr;
    mpv_render_context* render_ = nullptr;
    QImage frame_;
    QString name_;
    // Feeds by their stream URI, taken by the reading thread when libmpv opens them.
    QMutex feedsMutex_;
    QHash<QString, std::shared_ptr<MediaFeed>> feeds_;
    std::shared_ptr<MediaFeed> current_;
    int opened_ = 0;
};

} // namespace merovin
