#pragma once

#include "app/models/recorded_span.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QGestureEvent;

namespace merovin {

// The strip under the camera page: a window of time centred on the watched moment, recorded spans, the future
// and ticks; a drag or pinch picks another moment (handed over when the gesture ends), a wheel zooms. Always
// earlier on the left.
class CameraTimeline : public QWidget {
    Q_OBJECT
public:
    explicit CameraTimeline(std::function<void(qint64)> onScrub, QWidget* parent = nullptr);

    // The watched moment, the latest and earliest choosable ones and the day's spans (none: no list yet).
    void setState(qint64 timeMs, qint64 nowMs, qint64 earliestMs, std::optional<std::vector<RecordedSpan>> spans);

    double visibleMinutes() const { return minutes_; }
    std::optional<qint64> dragTime() const { return dragMs_; }
    qint64 centreMs() const { return dragMs_.value_or(timeMs_); }

    // One gesture: begin, any number of updates (sideways move of the focal point, pinch scale, pointers), end.
    void beginGesture();
    void updateGesture(double dx, double scale, int pointers);
    void endGesture();

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void repaintWhenChanged();

    std::function<void(qint64)> onScrub_;
    qint64 timeMs_ = 0;
    qint64 nowMs_ = 0;
    qint64 earliestMs_ = 0;
    std::optional<std::vector<RecordedSpan>> spans_;
    double minutes_;
    double minutesAtStart_;
    std::optional<qint64> dragMs_;
    bool moved_ = false;
    double lastX_ = 0;
    // What the last painting showed.
    struct Painted {
        qint64 centre;
        double minutes;
        qint64 now;
        std::optional<std::vector<RecordedSpan>> spans;
        bool operator==(const Painted&) const = default;
    };
    std::optional<Painted> painted_;
};

} // namespace merovin
