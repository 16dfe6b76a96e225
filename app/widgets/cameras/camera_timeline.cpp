/*
 * Draws a strip of time around a centre moment and lets the user drag, pinch or scroll it. Mouse
 * and pinch events both feed the same begin, update and end calls, which keep a private drag time
 * while the gesture lasts. The centre is that drag time if there is one, else the time last set
 * from outside, so new states during a gesture do not pull the strip away. The geometry comes from
 * the timeline rules, and the chosen time goes to the callback only at the end.
 */
#include "app/widgets/cameras/camera_timeline.h"

#include "app/design/theme/camera_metrics.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/skeleton_date_format.h"
#include "app/widgets/cameras/camera_timeline_rules.h"
#include "platform/async/local_zone.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

namespace merovin {

namespace tl = camera_timeline;

CameraTimeline::CameraTimeline(std::function<void(qint64)> onScrub, QWidget* parent)
    : QWidget(parent), onScrub_(std::move(onScrub)), minutes_(tl::kInitialMinutes), minutesAtStart_(tl::kInitialMinutes)
{
    setObjectName(QStringLiteral("camera-timeline"));
    // Time runs left to right in right-to-left languages too.
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(kCameraMetrics.timelineHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Without the grab, Qt would deliver no pinch events to this widget.
    grabGesture(Qt::PinchGesture);
}

QSize CameraTimeline::sizeHint() const
{
    return {kCameraMetrics.timelineHeight * 10, kCameraMetrics.timelineHeight};
}

void CameraTimeline::setState(qint64 timeMs, qint64 nowMs, qint64 earliestMs,
                              std::optional<std::vector<RecordedSpan>> spans)
{
    timeMs_ = timeMs;
    nowMs_ = nowMs;
    earliestMs_ = earliestMs;
    spans_ = std::move(spans);
    repaintWhenChanged();
}

void CameraTimeline::repaintWhenChanged()
{
    // States may be set often, so a repaint is asked for only when something visible differs from
    // the last painting. Before the first painting there is nothing to compare with, which counts
    // as different.
    const Painted next{centreMs(), minutes_, nowMs_, spans_};
    if (painted_ != next) {
        update();
    }
}

void CameraTimeline::beginGesture()
{
    // A pinch reports its scale since the start of the gesture, so the zoom is worked out from
    // this value and not from the current one.
    minutesAtStart_ = minutes_;
    moved_ = false;
    dragMs_ = timeMs_;
    update();
}

void CameraTimeline::updateGesture(double dx, double scale, int pointers)
{
    // An update without a begin is ignored, and a strip without width has no scale to turn pixels
    // into time.
    if (!dragMs_ || width() <= 0) {
        return;
    }
    // The zoom comes before the move, so the sideways distance is turned into time at the new
    // scale. With one pointer the scale is not looked at.
    if (pointers > 1) {
        minutes_ = tl::pinched(minutesAtStart_, scale);
    }
    if (dx != 0) {
        // The move is the distance since the last update, so it adds up in the drag time.
        dragMs_ = tl::dragged(*dragMs_, dx, minutes_, width(), nowMs_, earliestMs_);
        moved_ = true;
    }
    repaintWhenChanged();
}

void CameraTimeline::endGesture()
{
    // The drag time is cleared before the callback runs, so a state set from within the callback
    // already moves the strip. Until one is set, the centre falls back to the earlier time.
    const std::optional<qint64> chosen = std::exchange(dragMs_, std::nullopt);
    update();
    // A plain click, or a pinch that never moved sideways, picks no time.
    if (chosen && moved_ && onScrub_) {
        onScrub_(*chosen);
    }
}

void CameraTimeline::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    lastX_ = event->position().x();
    beginGesture();
}

void CameraTimeline::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const double x = event->position().x();
    // The mouse reports positions, while an update wants the step since the last event, hence the
    // stored x.
    updateGesture(x - lastX_, 1, 1);
    lastX_ = x;
}

void CameraTimeline::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        endGesture();
    }
}

void CameraTimeline::wheelEvent(QWheelEvent* event)
{
    // Claimed here, so an enclosing scroll area does not scroll too.
    event->accept();
    // Turning the wheel up zooms in. One usual notch of 120 gives -120 here, which takes a window
    // of 60 minutes to about 45.5.
    const double dy = -event->angleDelta().y();
    if (dy != 0) {
        minutes_ = tl::scrolled(minutes_, dy);
        repaintWhenChanged();
    }
}

bool CameraTimeline::event(QEvent* event)
{
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        // The gesture is null when the event carries no pinch; such an event goes on to the base
        // class.
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->state() == Qt::GestureStarted) {
                beginGesture();
            } else if (pinch->state() == Qt::GestureUpdated) {
                // The centre's move is taken from the previous event but the scale from the
                // gesture's start, as the update expects.
                const QPointF moved = pinch->centerPoint() - pinch->lastCenterPoint();
                updateGesture(moved.x(), pinch->totalScaleFactor(), 2);
            } else {
                endGesture();
            }
            gestures->accept(pinch);
            return true;
        }
    }
    return QWidget::event(event);
}

void CameraTimeline::paintEvent(QPaintEvent*)
{
    const CameraMetrics& m = kCameraMetrics;
    const double w = width();
    const double h = height();
    const qint64 centre = centreMs();
    // Noted before drawing, so later changes are compared with what this painting shows.
    painted_ = Painted{centre, minutes_, nowMs_, spans_};
    const tl::Window window = tl::windowOf(centre, minutes_, w);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 178));
    // The future is shaded before the bars, ticks and playhead, which therefore stay at full
    // strength over it.
    if (const std::optional<double> future = tl::futureFrom(window, nowMs_)) {
        painter.fillRect(QRectF(*future, 0, w - *future, h), QColor(0, 0, 0, 128));
    }
    if (spans_) {
        for (const RecordedSpan& span : *spans_) {
            if (const std::optional<tl::Bar> bar = tl::barOf(window, span)) {
                // Both bar metrics are distances from the strip's bottom edge, so their difference
                // is the bar's height.
                painter.fillRect(QRectF(bar->left, h - m.barTop, bar->right - bar->left, m.barTop - m.barBottom),
                                 QColor::fromRgba(m.spanColor));
            }
        }
    }
    const LocalZone& zone = LocalZone::current();
    QFont font = painter.font();
    font.setPixelSize(m.tickLabelSize);
    painter.setFont(font);
    for (const tl::Tick& tick : tl::ticksOf(window, minutes_, zone)) {
        painter.fillRect(QRectF(tick.x, 0, 1, tick.labelled ? m.labelledTickLength : m.tickLength),
                         QColor(255, 255, 255, 102));
        if (tick.labelled) {
            painter.setPen(QColor(255, 255, 255, 200));
            painter.drawText(QPointF(tick.x + m.tickLabelDx, m.tickLabelBaseline),
                             formatSkeleton(QStringLiteral("Hm"), tick.atMs, zone.zone(), AppL10n::locale()));
        }
    }
    // The playhead stays in the middle and comes last, on top of everything; it is time that moves
    // beneath it.
    painter.fillRect(QRectF(w / 2 - m.playheadWidth / 2.0, 0, m.playheadWidth, h), Qt::white);
}

} // namespace merovin
