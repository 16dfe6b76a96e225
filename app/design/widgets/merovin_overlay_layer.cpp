/*
 * Keeps one widget per window above the window's other content, holding a stack of sheets and at
 * most one toast. An event filter on the window makes the layer follow its size and stay on top.
 * Changes to the stack or the toast end in refresh, which decides between hidden, masked to the
 * toast, and covering the window. Routes and the toast are held through QPointer, so one destroyed
 * elsewhere reads as null and is skipped.
 */
#include "app/design/widgets/merovin_overlay_layer.h"

#include <QApplication>
#include <QEvent>

#include "app/design/theme/merovin_toast_metrics.h"
#include "app/design/widgets/merovin_sheet_route.h"

namespace merovin {

MerovinOverlayLayer* MerovinOverlayLayer::existingOf(const QWidget* context)
{
    if (!context) {
        return nullptr;
    }
    QWidget* window = context->window();
    // Only direct children are searched, so the layer of another window nested below this one is
    // not picked up.
    return window->findChild<MerovinOverlayLayer*>(QString(), Qt::FindDirectChildrenOnly);
}

MerovinOverlayLayer* MerovinOverlayLayer::of(QWidget* context)
{
    if (!context) {
        return nullptr;
    }
    if (auto* layer = existingOf(context)) {
        return layer;
    }
    return new MerovinOverlayLayer(context->window());
}

MerovinOverlayLayer::MerovinOverlayLayer(QWidget* window) : QWidget(window)
{
    setObjectName("merovin-overlay-layer");
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    window->installEventFilter(this);
    // This signal covers the whole application, which is why onFocusChanged compares windows
    // before it acts.
    connect(qApp, &QApplication::focusChanged, this, &MerovinOverlayLayer::onFocusChanged);
    hide();
}

bool MerovinOverlayLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            for (auto& route : routes_) {
                if (route) {
                    route->setGeometry(rect());
                }
            }
            placeToast();
            // Must follow placeToast, because the mask is cut from the toast's new geometry.
            refresh();
        } else if (event->type() == QEvent::ChildAdded && isVisible()) {
            // Content added to the window later must stay below the layer.
            raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MerovinOverlayLayer::pushRoute(MerovinSheetRoute* route)
{
    route->setParent(this);
    route->setGeometry(rect());
    routes_.append(route);
    // The new route may lie above the toast, so the toast is lifted over it again.
    if (toast_) {
        toast_->raise();
    }
    refresh();
}

void MerovinOverlayLayer::removeRoute(MerovinSheetRoute* route)
{
    routes_.removeAll(route);
    routes_.removeAll(nullptr);
    refresh();
}

MerovinSheetRoute* MerovinOverlayLayer::topRoute() const
{
    for (auto it = routes_.crbegin(); it != routes_.crend(); ++it) {
        // A route that is closing but not yet removed is passed over, so the one below it already
        // counts as the top.
        if (*it && !(*it)->isClosing()) {
            return *it;
        }
    }
    return nullptr;
}

QList<MerovinSheetRoute*> MerovinOverlayLayer::routes() const
{
    QList<MerovinSheetRoute*> list;
    for (const auto& route : routes_) {
        if (route && !route->isClosing()) {
            list.append(route);
        }
    }
    return list;
}

void MerovinOverlayLayer::setToastView(QWidget* toast)
{
    toast_ = toast;
    if (toast_) {
        toast_->setParent(this);
        placeToast();
        // setParent hides a widget, so the toast has to be shown again.
        toast_->show();
        toast_->raise();
    }
    refresh();
}

void MerovinOverlayLayer::placeToast()
{
    if (!toast_) {
        return;
    }
    const MerovinToastMetrics& m = kToastMetrics;
    // In a window narrower than the two margins the width becomes 0 rather than negative.
    const int width = qBound(0, this->width() - 2 * m.windowMargin, m.maxWidth);
    const int height = toast_->hasHeightForWidth() ? toast_->heightForWidth(width) : toast_->sizeHint().height();
    // The offset moves the toast down from its resting place: 20 puts it 20 px lower, and an unset
    // property reads as 0.
    const int offset = qRound(toast_->property("merovinToastOffset").toDouble());
    toast_->setGeometry((this->width() - width) / 2, this->height() - m.bottomMargin - height + offset, width, height);
}

void MerovinOverlayLayer::refresh()
{
    routes_.removeAll(nullptr);
    const bool hasRoutes = !routes().isEmpty();
    // Closing routes do not count here, so the layer can hide or shrink to the toast while one is
    // still in the list.
    if (!hasRoutes && !toast_) {
        clearMask();
        hide();
        return;
    }
    if (hasRoutes) {
        clearMask();
    } else {
        // Only the toast takes pointer events; the rest of the window stays usable.
        setMask(QRegion(toast_->geometry().adjusted(0, -kToastMetrics.pointerSlack, 0, kToastMetrics.pointerSlack)));
    }
    show();
    raise();
}

void MerovinOverlayLayer::onFocusChanged(QWidget*, QWidget* now)
{
    MerovinSheetRoute* top = topRoute();
    // Focus may also go to nothing or to another window; neither is pulled back.
    if (!top || !now || now->window() != window()) {
        return;
    }
    if (now != top && !top->isAncestorOf(now) && !(toast_ && toast_->isAncestorOf(now))) {
        // Focus stays inside the top sheet.
        top->focusFirst();
    }
}

} // namespace merovin
