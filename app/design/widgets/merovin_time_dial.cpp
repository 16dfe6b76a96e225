/*
 * Draws a clock face and turns mouse positions on it into a time. labelOffset() maps a value to a
 * point for painting, while hourAt() and minuteAt() map a point back to a value, so the two
 * directions must agree on angles and ring insets. Left presses and drags go through pick(), which
 * stores the new time, repaints and then reports it. Releasing the button in hour mode signals
 * that the hour is chosen.
 */
#include "app/design/widgets/merovin_time_dial.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_picker_metrics.h"

namespace merovin {

using namespace palette;

namespace {

constexpr qreal kOuterInset = kTimeDialMetrics.outerInset;
constexpr qreal kInnerInset = kTimeDialMetrics.innerInset;

// Clockwise angle from twelve o'clock, in degrees 0..360.
qreal clockAngle(QPointF offset)
{
    // Passing x first and -y second makes zero point up and angles grow clockwise, as y grows
    // downwards on screen. The point (1, 0) gives 90, three o'clock; (-1, 0) gives -90, which
    // becomes 270.
    const qreal degrees = qRadiansToDegrees(std::atan2(offset.x(), -offset.y()));
    return degrees < 0 ? degrees + 360 : degrees;
}

QPointF onCircle(qreal degrees, qreal distance)
{
    const qreal r = qDegreesToRadians(degrees);
    return {distance * std::sin(r), -distance * std::cos(r)};
}

} // namespace

MerovinTimeDial::MerovinTimeDial(QTime time, bool use24HourFormat, QWidget* parent)
    : QWidget(parent), time_(time.isValid() ? time : QTime(9, 0)), use24HourFormat_(use24HourFormat)
{
    setObjectName("merovin-time-dial");
    setFixedSize(kTimeDialMetrics.size, kTimeDialMetrics.size);
    setCursor(Qt::PointingHandCursor);
}

void MerovinTimeDial::setMode(Mode mode)
{
    mode_ = mode;
    update();
}

void MerovinTimeDial::setTime(QTime time)
{
    time_ = time;
    update();
}

int MerovinTimeDial::hourAt(QPointF offset, qreal radius, bool use24HourFormat, bool pm)
{
    // Each hour owns 30 degrees centred on its label. The remainder closes the circle: 350 degrees
    // rounds to 12 and becomes 0.
    const int index = qRound(clockAngle(offset) / 30) % 12;
    if (use24HourFormat) {
        // The border lies midway between the two rings. Inside it are the hours 12 to 23, outside
        // it 0 to 11, so 0 and 12 share the top position.
        const qreal between = radius - (kOuterInset + kInnerInset) / 2;
        return std::hypot(offset.x(), offset.y()) < between ? index + 12 : index;
    }
    return index + (pm ? 12 : 0);
}

int MerovinTimeDial::minuteAt(QPointF offset, bool snap)
{
    const int minute = qRound(clockAngle(offset) / 6) % 60;
    // Snapping goes to the nearest five minutes, and 58 rounds to 60, which wraps to 0 without
    // raising the hour.
    return snap ? (qRound(minute / 5.0) * 5) % 60 : minute;
}

QPointF MerovinTimeDial::labelOffset(int value, Mode mode, qreal radius, bool use24HourFormat)
{
    if (mode == Mode::minute) {
        return onCircle(value * 6.0, radius - kOuterInset);
    }
    const bool inner = use24HourFormat && value >= 12;
    return onCircle((value % 12) * 30.0, radius - (inner ? kInnerInset : kOuterInset));
}

qreal MerovinTimeDial::radius() const
{
    return qMin(width(), height()) / 2.0;
}

void MerovinTimeDial::paintEvent(QPaintEvent*)
{
    const MerovinTimeDialMetrics& m = kTimeDialMetrics;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // QRectF gives the exact middle, where QRect::center() would round to whole pixels. pick()
    // measures from the same point.
    const QPointF centre = QRectF(rect()).center();
    const qreal r = radius();
    p.setPen(Qt::NoPen);
    p.setBrush(color(kLine));
    p.drawEllipse(centre, r, r);

    const int selected = mode_ == Mode::hour ? time_.hour() : time_.minute();
    const QPointF hand = centre + labelOffset(selected, mode_, r, use24HourFormat_);
    p.setPen(QPen(color(kFilled), m.hand));
    p.drawLine(centre, hand);
    p.setPen(Qt::NoPen);
    p.setBrush(color(kFilled));
    p.drawEllipse(centre, m.hub, m.hub);
    p.drawEllipse(hand, m.selection, m.selection);

    p.setPen(Qt::white);
    const auto label = [&](int value, const QString& text) {
        const QPointF at = centre + labelOffset(value, mode_, r, use24HourFormat_);
        const QSizeF box = m.label;
        p.drawText(QRectF(at.x() - box.width() / 2, at.y() - box.height() / 2, box.width(), box.height()),
                   Qt::AlignCenter, text);
    };
    if (mode_ == Mode::minute) {
        p.setFont(merovinFont(m.outerLabel));
        for (int minute = 0; minute < 60; minute += 5) {
            label(minute, QString::asprintf("%02d", minute));
        }
        return;
    }
    if (use24HourFormat_) {
        for (int h = 0; h < 24; ++h) {
            p.setFont(merovinFont(h >= 12 ? m.innerLabel : m.outerLabel));
            label(h, QString::asprintf("%02d", h));
        }
        return;
    }
    p.setFont(merovinFont(m.outerLabel));
    const int half = time_.hour() >= 12 ? 12 : 0;
    for (int h = 0; h < 12; ++h) {
        // Adding half makes the value a true hour of the current half-day. Its position depends on
        // the remainder by 12, and hour 0 is labelled 12.
        label(h + half, QString::number(h == 0 ? 12 : h));
    }
}

void MerovinTimeDial::pick(QPointF position, bool snap)
{
    const QPointF offset = position - QRectF(rect()).center();
    QTime next = time_;
    if (mode_ == Mode::hour) {
        // A 12-hour dial cannot show which half of the day is meant, so the current half is kept:
        // at 15:20, picking 4 gives 16:20.
        next = QTime(hourAt(offset, radius(), use24HourFormat_, time_.hour() >= 12), time_.minute());
    } else {
        next = QTime(time_.hour(), minuteAt(offset, snap));
    }
    if (next != time_) {
        // Stored before the callback, so a listener that asks the dial finds the new time.
        setTime(next);
        if (onChanged) {
            onChanged(next);
        }
    }
}

void MerovinTimeDial::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A press snaps to five minutes, while dragging reaches single minutes.
    pick(event->position(), true);
}

void MerovinTimeDial::mouseMoveEvent(QMouseEvent* event)
{
    // Move events carry no single button, so the set of held buttons is tested.
    if (event->buttons() & Qt::LeftButton) {
        pick(event->position(), false);
    }
}

void MerovinTimeDial::mouseReleaseEvent(QMouseEvent* event)
{
    // Also runs when the press left the hour as it was, so confirming the current hour works.
    if (event->button() == Qt::LeftButton && mode_ == Mode::hour && onHourPicked) {
        onHourPicked();
    }
}

} // namespace merovin
