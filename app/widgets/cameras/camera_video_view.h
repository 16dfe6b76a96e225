#pragma once

#include "app/models/camera_config.h"
#include "platform/async/task_scope.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class CameraFeed;
class VideoPlayer;

// The video of one stream, live (SD or HD) or from a playback start: one player, its TLS checked, fed by the
// location's camera feed; the picture fitted over a transparent background. Any failure writes a diagnostic line and
// leaves the view empty. Replaced, never re-targeted: the identity names what it plays.
class CameraVideoView : public QWidget {
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<VideoPlayer>()>;

    CameraVideoView(std::shared_ptr<CameraFeed> feed, CameraStream stream, bool hd, bool muted,
                    std::optional<qint64> fromMs, QWidget* parent = nullptr);
    ~CameraVideoView() override;

    // "<stream id>|HD or SD|<from ms or none>".
    static QString identityOf(const QString& streamId, bool hd, std::optional<qint64> fromMs);
    const QString& identity() const { return identity_; }
    const QUrl& url() const { return url_; }
    VideoPlayer* player() const { return player_.get(); }
    void setMuted(bool muted);

    // How players are made (the libmpv one at start-up; tests put their own).
    static void setPlayerFactory(PlayerFactory factory);

signals:
    void positionChanged(qint64 positionMs);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void placeSurface();
    static QCoro::Task<> play(std::shared_ptr<CameraFeed> feed, VideoPlayer* player, QUrl url);

    QString identity_;
    QUrl url_;
    std::unique_ptr<VideoPlayer> player_;
    QWidget* surface_ = nullptr;
    bool pictured_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
