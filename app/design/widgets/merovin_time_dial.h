#pragma once

#include <QPointF>
#include <QTime>
#include <QWidget>
#include <functional>

#include "app/design/theme/merovin_picker_metrics.h"

namespace merovin {

// The clock face of the time picker: hours (two rings in 24-hour form) or minutes around a dial,
// with the hand on the current value. Clicking or dragging picks; releasing on an hour reports it.
class MerovinTimeDial : public QWidget {
    Q_OBJECT
public:
    enum class Mode { hour, minute };

    explicit MerovinTimeDial(QTime time, bool use24HourFormat, QWidget* parent = nullptr);

    void setMode(Mode mode);
    Mode mode() const { return mode_; }
    void setTime(QTime time);
    QTime time() const { return time_; }

    // The hour (0..23) or minute under `offset` from the centre of a dial of `radius`; `pm` keeps the
    // half of the day in 12-hour form, `snap` rounds minutes to five.
    static int hourAt(QPointF offset, qreal radius, bool use24HourFormat, bool pm);
    static int minuteAt(QPointF offset, bool snap);
    // Where the label of a value sits, relative to the centre.
    static QPointF labelOffset(int value, Mode mode, qreal radius, bool use24HourFormat);

    std::function<void(QTime)> onChanged; // every pick, while dragging too
    std::function<void()> onHourPicked;   // the button released in hour mode

    QSize sizeHint() const override { return {kTimeDialMetrics.size, kTimeDialMetrics.size}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    qreal radius() const;
    void pick(QPointF position, bool snap);

    QTime time_;
    bool use24HourFormat_;
    Mode mode_ = Mode::hour;
};

} // namespace merovin
