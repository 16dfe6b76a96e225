/*
 * Turns a plain widget into something that can be clicked or triggered from the keyboard. Whether
 * it reacts depends on onTap and the enabled state, and refreshInteraction derives the cursor and
 * focus policy from onTap and focusable_. Mouse and hover events only set flags and ask for a
 * repaint, and paintEvent turns the flags into colours. A completed left click and the Space,
 * Return and Enter keys all end in activate, which subclasses can override.
 */
#include "app/design/widgets/merovin_tap_target.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_focus_ring.h"

namespace merovin {

MerovinTapTarget::MerovinTapTarget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    refreshInteraction();
}

void MerovinTapTarget::setOnTap(std::function<void()> action)
{
    onTap = std::move(action);
    refreshInteraction();
}

// Has to run after each change of onTap or focusable_. Assigning the public onTap directly does
// not come through here, so cursor and focus policy would keep their former state; setOnTap does
// both.
void MerovinTapTarget::refreshInteraction()
{
    const bool active = static_cast<bool>(onTap);
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(active && focusable_ ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void MerovinTapTarget::setRadius(qreal radius)
{
    radius_ = radius;
    update();
}

void MerovinTapTarget::setFill(const QColor& fill)
{
    fill_ = fill;
    update();
}

void MerovinTapTarget::setBorder(const QColor& color, qreal width)
{
    border_ = color;
    borderWidth_ = width;
    update();
}

void MerovinTapTarget::setHoverFill(const QColor& color)
{
    hoverFill_ = color;
}

void MerovinTapTarget::setPressFill(const QColor& color)
{
    pressFill_ = color;
}

void MerovinTapTarget::setFocusRing(qreal radius, qreal gap)
{
    // One ring is attached and then adjusted, so repeated calls, as from a row view's bind, do not
    // pile up rings.
    if (ring_) {
        ring_->setRadius(radius);
        ring_->setGap(gap);
    } else {
        ring_ = MerovinFocusRing::attach(this, radius, gap);
    }
}

void MerovinTapTarget::setFocusable(bool focusable)
{
    focusable_ = focusable;
    refreshInteraction();
}

void MerovinTapTarget::setDimmed(bool dimmed)
{
    if (dimmed_ == dimmed) {
        return;
    }
    dimmed_ = dimmed;
    if (dimmed) {
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(palette::kDimmedOpacity);
        setGraphicsEffect(effect);
    } else {
        // The widget owns its effect, and setting null deletes it.
        setGraphicsEffect(nullptr);
    }
}

void MerovinTapTarget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the box shrinks by half the border to keep the stroke
    // inside the widget. A 100 by 40 widget with a border of 2 gets a box of 98 by 38, which also
    // caps the radius at 19.
    const QRectF box =
        QRectF(rect()).adjusted(borderWidth_ / 2, borderWidth_ / 2, -borderWidth_ / 2, -borderWidth_ / 2);
    const qreal r = qMin(radius_, qMin(box.width(), box.height()) / 2);
    p.setPen(Qt::NoPen);
    if (fill_.alpha() > 0) {
        p.setBrush(fill_);
        p.drawRoundedRect(box, r, r);
    }
    if (isActive()) {
        // A press without a visible press colour falls through to the hover colour.
        if (pressed_ && pressFill_.alpha() > 0) {
            p.setBrush(pressFill_);
            p.drawRoundedRect(box, r, r);
        } else if (hovered_ && hoverFill_.alpha() > 0) {
            p.setBrush(hoverFill_);
            p.drawRoundedRect(box, r, r);
        }
    }
    if (borderWidth_ > 0 && border_.alpha() > 0) {
        p.setPen(QPen(border_, borderWidth_));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, r, r);
    }
}

void MerovinTapTarget::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    emit hoverChanged(true);
    update();
}

void MerovinTapTarget::leaveEvent(QEvent*)
{
    hovered_ = false;
    // Dropping the press here means that a release arriving later does not activate.
    pressed_ = false;
    emit hoverChanged(false);
    update();
}

void MerovinTapTarget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isActive()) {
        pressed_ = true;
        if (focusPolicy() != Qt::NoFocus) {
            setFocus(Qt::MouseFocusReason);
        }
        update();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MerovinTapTarget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        update();
        // Releasing outside the view cancels the click, and the action may have been removed since
        // the press.
        if (rect().contains(event->position().toPoint()) && isActive()) {
            // The action may delete this view, so the flag and the repaint are settled before it
            // and only the event is touched after it.
            activate();
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MerovinTapTarget::keyPressEvent(QKeyEvent* event)
{
    if (isActive() &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        activate();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MerovinTapTarget::activate()
{
    if (onTap) {
        auto action = onTap; // the action may replace or delete this view
        action();
    }
}

} // namespace merovin
