#pragma once

#include <QPointer>
#include <QWidget>

namespace merovin {

class VideoPlayer;

// Shows a player's picture scaled to fit and centred; where there is no picture it paints nothing, so what
// lies below stays visible.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurface(VideoPlayer* player, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<VideoPlayer> player_;
};

} // namespace merovin
