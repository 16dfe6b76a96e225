/*
 * Runs one open sheet: a barrier over the whole layer with the content on top. Dismissals by
 * Escape or a press on the barrier go through maybePop(), which asks the guards and then calls
 * pop(); closing with a result calls pop() directly. The callback is moved out before it is
 * called, so it runs at most once, and the destructor answers with an empty result if pop() never
 * ran. The route also keeps Tab inside the sheet and lays the content out again when sizes change.
 */
#include "app/design/widgets/merovin_sheet_route.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "app/design/theme/merovin_sheet_metrics.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_overlay_layer.h"

namespace merovin {

MerovinSheetRoute::MerovinSheetRoute(QWidget* content, const Options& options, QWidget* opener,
                                     std::function<void(std::any)> done)
    : content_(content), options_(options), opener_(opener), done_(std::move(done))
{
    setObjectName("merovin-sheet-route");
    // The route can hold focus itself, so Escape and Tab still arrive when nothing in the content
    // has focus.
    setFocusPolicy(Qt::StrongFocus);
    MerovinDesktopScope::setMarked(this, options.desktop);
    if (content_) {
        // The route owns the content from here on. Changing the parent hides a widget, which is
        // why show() has to follow.
        content_->setParent(this);
        content_->installEventFilter(this);
        content_->show();
    }
}

MerovinSheetRoute::~MerovinSheetRoute()
{
    if (done_) {
        auto done = std::move(done_);
        done_ = nullptr;
        done(std::any{});
    }
}

MerovinSheetRoute* MerovinSheetRoute::of(const QWidget* inside)
{
    // The search starts at the widget itself and stops at the innermost route; a null widget gives
    // null.
    for (const QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* route = qobject_cast<const MerovinSheetRoute*>(w)) {
            return const_cast<MerovinSheetRoute*>(route);
        }
    }
    return nullptr;
}

bool MerovinSheetRoute::isCurrent() const
{
    auto* layer = qobject_cast<MerovinOverlayLayer*>(parentWidget());
    return layer && layer->topRoute() == this;
}

void MerovinSheetRoute::pop(std::any result)
{
    // Focus changes and callbacks during closing may ask to close again; only the first call and
    // its result count.
    if (closing_) {
        return;
    }
    closing_ = true;
    // The layer carries the opaque mark too, so it is cleared while the layer is still this
    // route's parent.
    stopReusingFrameBeneath();
    hide();
    if (auto* layer = qobject_cast<MerovinOverlayLayer*>(parentWidget())) {
        layer->removeRoute(this);
        // The sheet below takes focus only if the opener is not inside it; otherwise the opener
        // gets focus back in the next step.
        if (MerovinSheetRoute* below = layer->topRoute(); below && !(opener_ && below->isAncestorOf(opener_))) {
            below->focusFirst();
        }
    }
    if (opener_ && opener_->isVisible() && opener_->isEnabled()) {
        opener_->setFocus(Qt::OtherFocusReason);
    }
    auto done = std::move(done_);
    done_ = nullptr;
    // The call may come from an event handler of this route or of its content, so deletion waits
    // for the event loop. The callback runs last, when the route is off the layer and focus is
    // back, so it can open another sheet.
    deleteLater();
    if (done) {
        done(std::move(result));
    }
}

bool MerovinSheetRoute::maybePop()
{
    if (closing_) {
        return false;
    }
    if (content_) {
        for (MerovinPopGuard* guard : content_->findChildren<MerovinPopGuard*>()) {
            // One refusal keeps the sheet open, and a guard without a function does not object.
            if (guard->allow && !guard->allow()) {
                return false;
            }
        }
    }
    pop();
    return true;
}

QRect MerovinSheetRoute::contentGeometry() const
{
    return content_ ? content_->geometry() : QRect();
}

void MerovinSheetRoute::layoutContent()
{
    if (!content_) {
        return;
    }
    if (options_.desktop) {
        const int margin = kSheetMetrics.windowMargin;
        const QRect area = rect().adjusted(margin, margin, -margin, -margin);
        // The width is capped by both the option and the window. In a window 1000 wide with a
        // margin of 24, the area is 952; a maximum of 480 gives w = 480 and x = 24 + (952 - 480) /
        // 2 = 260. A window narrower than its two margins gives 0, not a negative width.
        const int w = qMax(0, qMin(options_.maxWidth, area.width()));
        int h = content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height();
        // The minimum height is applied before the area's height, so the window has the last word:
        // content that needs 900 in an area of 752 gets 752.
        h = qMin(qMax(h, content_->minimumSizeHint().height()), area.height());
        content_->setGeometry(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2, w, h);
    } else {
        const int w = width();
        int h = content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height();
        h = qMin(h, height());
        // The bottom form spans the full width and rests on the lower edge: a height of 300 in a
        // window of 800 starts at y = 500.
        content_->setGeometry(0, height() - h, w, h);
    }
}

void MerovinSheetRoute::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first frame darkens what the window shows already: the pixels beneath are the last frame's, so
    // nothing under the barrier is painted again for it.
    // The toolkit leaves out what lies under an opaque sibling only, so the layer holding the route (which
    // it covers) is marked too.
    const QWindow* handle = window()->windowHandle();
    QWidget* layer = parentWidget();
    // This holds only if the window has already shown a frame and the route covers the whole
    // layer. A layer that is already marked opaque is left alone, so this route later clears only
    // marks it has set itself.
    reusesFrameBeneath_ = handle != nullptr && handle->isExposed() && window()->isVisible() && layer != nullptr &&
                          geometry() == layer->rect() && !layer->testAttribute(Qt::WA_OpaquePaintEvent);
    if (reusesFrameBeneath_) {
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        layer->setAttribute(Qt::WA_OpaquePaintEvent, true);
    }
}

void MerovinSheetRoute::hideEvent(QHideEvent* event)
{
    stopReusingFrameBeneath();
    QWidget::hideEvent(event);
}

void MerovinSheetRoute::stopReusingFrameBeneath()
{
    if (reusesFrameBeneath_) {
        reusesFrameBeneath_ = false;
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        if (QWidget* layer = parentWidget()) {
            layer->setAttribute(Qt::WA_OpaquePaintEvent, false);
        }
    }
}

void MerovinSheetRoute::resizeEvent(QResizeEvent*)
{
    // A resized window has no last frame to darken.
    if (isVisible()) {
        stopReusingFrameBeneath();
    }
    // Layout also runs before the route is visible, so the content is in place for the first
    // frame.
    layoutContent();
}

bool MerovinSheetRoute::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        // The filter sees the request before the content has handled it. Waiting one turn of the
        // event loop lets the new size hints settle, and the timer is dropped if the route goes
        // first.
        QTimer::singleShot(0, this, [this] { layoutContent(); });
    }
    return QWidget::eventFilter(watched, event);
}

void MerovinSheetRoute::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette::withOpacity(kSheetMetrics.barrier, kSheetMetrics.barrierOpacity));
    if (reusesFrameBeneath_) {
        // Later frames paint what lies beneath as it is then; the next one catches up with whatever beneath
        // changed while this one was drawn.
        stopReusingFrameBeneath();
        QTimer::singleShot(0, this, [this] { update(); });
    }
}

void MerovinSheetRoute::mousePressEvent(QMouseEvent* event)
{
    // Presses are accepted even when they close nothing, so they do not reach widgets under the
    // barrier. Presses the content ignored arrive here too, hence the geometry check.
    event->accept();
    if (options_.barrierDismissible && content_ && !content_->geometry().contains(event->position().toPoint())) {
        maybePop();
    }
}

void MerovinSheetRoute::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is consumed even when another sheet is on top or a guard refuses, so it does not
        // travel on to the parents.
        event->accept();
        if (isCurrent()) {
            maybePop();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

QList<QWidget*> MerovinSheetRoute::focusables() const
{
    QList<QWidget*> list;
    // The focus chain is a ring through the whole window. The walk ends when it is back at the
    // route and keeps only the route's own descendants.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) {
            list.append(w);
        }
    }
    return list;
}

bool MerovinSheetRoute::focusNextPrevChild(bool next)
{
    const QList<QWidget*> list = focusables();
    // With nothing to tab to, the route takes focus itself, which keeps it from moving to widgets
    // beneath.
    if (list.isEmpty()) {
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    QWidget* current = focusWidget();
    // The focused widget itself, else the innermost focusable holding it (a scrolling body holds its fields).
    qsizetype index = list.indexOf(current);
    if (index < 0) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i]->isAncestorOf(current) && (index < 0 || list[index]->isAncestorOf(list[i]))) {
                index = i;
            }
        }
    }
    const qsizetype n = list.size();
    // Moving wraps at both ends. With n = 3, back from 0 gives (0 + 2) % 3 = 2 and forward from 2
    // gives 0; adding n - 1 instead of subtracting 1 keeps the result from going negative. With no
    // current entry, it starts at the first or the last.
    const qsizetype target = index < 0 ? (next ? 0 : n - 1) : (index + (next ? 1 : n - 1)) % n;
    list[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void MerovinSheetRoute::focusFirst()
{
    if (content_) {
        // Only descendants are searched, so a mark on the content widget itself has no effect.
        for (QWidget* w : content_->findChildren<QWidget*>()) {
            if (w->property("merovinAutofocus").toBool() && w->isVisibleTo(this)) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    // Without a marked widget the route takes focus, and the first Tab then moves into the
    // content.
    setFocus(Qt::OtherFocusReason);
}

} // namespace merovin
