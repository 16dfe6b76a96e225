/*
 * Tracks whether the last input came from keys or from a pointer, and shows a ring around a
 * focused control in keyboard mode. One application-wide event filter holds the mode, while each
 * ring object follows the focus and its own control's events. Changes of focus, mode, visibility
 * or parent go through sync(), which creates, shows or hides the view; moves and resizes need only
 * place().
 */
#include "app/design/widgets/merovin_focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/design/theme/merovin_layout_metrics.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_desktop_scope.h"

namespace merovin {

MerovinFocusHighlight& MerovinFocusHighlight::instance()
{
    // Created on first use and never deleted, so no static destructor runs for it after the
    // application object is gone.
    static MerovinFocusHighlight* highlight = new MerovinFocusHighlight();
    return *highlight;
}

MerovinFocusHighlight::MerovinFocusHighlight()
{
    // The filter is installed only here, so the first call to instance() has to come after the
    // QApplication is created.
    if (qApp) {
        qApp->installEventFilter(this);
    }
}

void MerovinFocusHighlight::setMode(Mode mode)
{
    if (mode_ != mode) {
        mode_ = mode;
        emit modeChanged();
    }
}

bool MerovinFocusHighlight::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        setMode(Mode::keyboard);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        setMode(Mode::pointer);
        break;
    default:
        break;
    }
    // The filter only observes: returning false lets the event go on to its receiver.
    return false;
}

namespace {

class RingView : public QWidget {
public:
    // The view reads radius and gap through pointers into its MerovinFocusRing, so a changed value
    // shows at the next paint without being passed on.
    RingView(qreal* radius, qreal* gap) : radius_(radius), gap_(gap)
    {
        setObjectName("merovin-focus-ring");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const MerovinFocusRingMetrics& m = kFocusRingMetrics;
        p.setPen(QPen(palette::color(m.color), m.width));
        p.setBrush(Qt::NoBrush);
        // The corner grows with the gap to stay parallel to the control's, up to half the shorter
        // side. Radius 20 and gap 2 in a view of 100 by 30 give min(22, 15) = 15.
        const qreal r = qMin(*radius_ + *gap_, qMin(width(), height()) / 2.0);
        const qreal half = m.width / 2;
        // A pen is centred on its path, so the path is moved in by half the pen's width; otherwise
        // the outer half of the stroke would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), r, r);
    }

private:
    qreal* radius_;
    qreal* gap_;
};

} // namespace

MerovinFocusRing::MerovinFocusRing(QWidget* control, qreal radius, qreal gap)
    : QObject(control), control_(control), radius_(radius), gap_(gap)
{
    control->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus on a descendant counts as inside. When the application loses focus, now is null
        // and the ring goes away.
        const bool inside = control_ && now && (now == control_ || control_->isAncestorOf(now));
        if (inside != focused_) {
            focused_ = inside;
            sync();
        }
    });
    connect(&MerovinFocusHighlight::instance(), &MerovinFocusHighlight::modeChanged, this, &MerovinFocusRing::sync);
}

MerovinFocusRing* MerovinFocusRing::attach(QWidget* control, qreal radius, qreal gap)
{
    return new MerovinFocusRing(control, radius, gap);
}

void MerovinFocusRing::setRadius(qreal radius)
{
    radius_ = radius;
    if (ring_) {
        ring_->update();
    }
}

void MerovinFocusRing::setGap(qreal gap)
{
    gap_ = gap;
    // The gap alters the view's geometry, whereas a new radius needs only a repaint.
    place();
}

bool MerovinFocusRing::ringShown() const
{
    return control_ && focused_ && MerovinFocusHighlight::instance().isKeyboard() &&
           MerovinDesktopScope::of(control_) && control_->isVisible();
}

void MerovinFocusRing::sync()
{
    if (!control_) {
        return;
    }
    if (!ringShown()) {
        if (ring_) {
            ring_->hide();
        }
        return;
    }
    QWidget* parent = control_->parentWidget();
    // The ring is a sibling of its control, so a control without a parent gets none.
    if (!parent) {
        return;
    }
    if (!ring_) {
        ring_ = new RingView(&radius_, &gap_);
    }
    // Covers both a new view and a control that has moved to another parent. setParent() hides the
    // widget, which is why show() has to come after it.
    if (ring_->parentWidget() != parent) {
        ring_->setParent(parent);
    }
    place();
    ring_->show();
    ring_->raise();
}

void MerovinFocusRing::place()
{
    if (ring_ && control_) {
        // Rounded up to whole pixels: a gap of 1.5 widens a 100 by 40 control to a view of 104 by
        // 44.
        const int g = qCeil(gap_);
        ring_->setGeometry(control_->geometry().adjusted(-g, -g, g, g));
    }
}

bool MerovinFocusRing::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        place();
        break;
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::Hide:
        sync();
        break;
    case QEvent::Destroy:
        if (ring_) {
            ring_->deleteLater();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace merovin
