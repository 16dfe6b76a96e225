#pragma once

#include "app/models/camera_config.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

namespace merovin {

class CameraFeed;
class MerovinLoader;

// One camera's current still, 16:9, refreshed every interval while shown and not covered by a camera page;
// the label and a play icon along the bottom; a tap calls the action.
class CameraSnapshotTile : public QWidget {
    Q_OBJECT
public:
    CameraSnapshotTile(std::shared_ptr<CameraFeed> feed, CameraStream stream, std::function<void()> onTap,
                       qint64 refreshMs, Clock& clock, QWidget* parent = nullptr);
    ~CameraSnapshotTile() override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override;

    bool hasImage() const { return !image_.isNull(); }
    bool failed() const { return failed_; }
    int requests() const { return requests_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void poll();
    void load();

    std::shared_ptr<CameraFeed> feed_;
    CameraStream stream_;
    std::function<void()> onTap_;
    qint64 refreshMs_;
    Clock& clock_;
    QImage image_;
    bool failed_ = false;
    int requests_ = 0;
    TimerHandle timer_;
    MerovinLoader* loader_ = nullptr;
    TaskScope scope_{this};
};

} // namespace merovin
