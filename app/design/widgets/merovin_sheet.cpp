/*
 * Opens and closes sheets and draws the frame around their content. The awaitable calls wrap
 * openMerovinSheet(), which puts a MerovinSheetRoute on the overlay layer of the context's window
 * and hands it the callback that delivers the result. Code inside a sheet reaches its route by
 * walking up the parents, so it needs only some widget of its own to close it. Pop guards and
 * autofocus marks are left on widgets for the route to find later.
 */
#include "app/design/widgets/merovin_sheet.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_sheet_metrics.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_sheet_route.h"

namespace merovin {

using namespace palette;

void openMerovinSheet(QWidget* context, const MerovinSheetBuilder& builder, const MerovinSheetOptions& options,
                      std::function<void(std::any)> done)
{
    MerovinOverlayLayer* layer = MerovinOverlayLayer::of(context);
    if (!layer || !builder) {
        // The empty answer is posted to the event loop, so the caller does not get it before this
        // function has returned. The builder has not run yet, so no content is left without an
        // owner.
        QTimer::singleShot(0, qApp, [done = std::move(done)] { done(std::any{}); });
        return;
    }
    // Focus goes back to this widget when the sheet closes. A focused widget in another window is
    // no use for that, so the context stands in for it.
    QWidget* opener = QApplication::focusWidget();
    if (!opener || opener->window() != context->window()) {
        opener = context;
    }
    MerovinSheetRoute::Options routeOptions;
    routeOptions.barrierDismissible = options.barrierDismissible;
    routeOptions.maxWidth = options.maxWidth;
    routeOptions.desktop = MerovinDesktopScope::of(context);
    QWidget* content = builder();
    auto* route = new MerovinSheetRoute(content, routeOptions, opener, std::move(done));
    // The route needs its layer before it is shown, because its showEvent() compares its own
    // geometry with the parent's.
    layer->pushRoute(route);
    route->show();
    route->focusFirst();
}

namespace {

// Lambdas are made outside the coroutines: the coroutine only awaits what it is handed.
QCoro::Task<std::any> awaitSheet(CallbackAwaitable<std::any>::Start start)
{
    CallbackAwaitable<std::any> closed(std::move(start));
    std::any result = co_await closed;
    co_return result;
}

} // namespace

QCoro::Task<std::any> showMerovinSheetAny(QWidget* context, MerovinSheetBuilder builder, MerovinSheetOptions options)
{
    // The context may be deleted before the start function runs; the guarded pointer then reads as
    // null instead of dangling. Builder and options are held by value for the same reason.
    QPointer<QWidget> guardedContext(context);
    CallbackAwaitable<std::any>::Start start = [guardedContext, builder = std::move(builder),
                                                options](std::function<void(std::any)> done) {
        openMerovinSheet(guardedContext.data(), builder, options, std::move(done));
    };
    return awaitSheet(std::move(start));
}

QCoro::Task<bool> merovinSheetFlag(QCoro::Task<std::optional<bool>> answer)
{
    const std::optional<bool> value = co_await std::move(answer);
    co_return value.value_or(false);
}

void closeMerovinSheet(QWidget* context, std::any result)
{
    // This closes the sheet directly through pop() and does not ask the pop guards; only
    // maybePop() does.
    if (MerovinSheetRoute* route = MerovinSheetRoute::of(context)) {
        route->pop(std::move(result));
    }
}

bool isInMerovinSheetRoute(const QWidget* context)
{
    const MerovinSheetRoute* route = MerovinSheetRoute::of(context);
    return route && route->desktop();
}

void addMerovinPopGuard(QWidget* owner, std::function<bool()> allow)
{
    // The route looks for guards among the content's children at the moment of closing, so the
    // owner may be placed into the sheet after this call.
    new MerovinPopGuard(owner, std::move(allow));
}

void setMerovinAutofocus(QWidget* widget)
{
    // focusFirst() reads this mark when the sheet opens, so it has to be set before then. The
    // first visible marked widget wins.
    widget->setProperty("merovinAutofocus", true);
}

MerovinSheetChrome::MerovinSheetChrome(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child), layout_(new QVBoxLayout(this))
{
    layout_->setSpacing(0);
    if (child_) {
        layout_->addWidget(child_);
    }
    applyForm();
}

bool MerovinSheetChrome::event(QEvent* event)
{
    // The form depends on the ancestors, which a newly built widget does not have yet. A parent
    // change reaches only the widget that was moved itself, so showing is checked as well, for the
    // case where an ancestor was moved.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        applyForm();
    }
    return QWidget::event(event);
}

void MerovinSheetChrome::applyForm()
{
    desktop_ = MerovinDesktopScope::of(this);
    if (desktop_) {
        layout_->setContentsMargins(kSheetMetrics.desktopPadding);
        if (handle_) {
            handle_->hide();
        }
    } else {
        const MerovinSheetMetrics& m = kSheetMetrics;
        layout_->setContentsMargins(m.bottomPadding);
        // This function runs repeatedly, so the handle is made once and afterwards only shown or
        // hidden.
        if (!handle_) {
            handle_ = new QWidget;
            handle_->setFixedSize(m.handle);
            handle_->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;")
                                       .arg(color(m.handleColor).name())
                                       .arg(m.handleRadius));
            // The handle goes in at index 0 and the gap at 1, which moves the child down to 2.
            layout_->insertWidget(0, handle_, 0, Qt::AlignHCenter);
            layout_->insertSpacing(1, m.handleGap);
        }
        handle_->show();
    }
    update();
}

void MerovinSheetChrome::paintEvent(QPaintEvent*)
{
    const MerovinSheetMetrics& m = kSheetMetrics;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color(kLine), m.border));
    p.setBrush(color(kSurface));
    const qreal half = m.border / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    if (desktop_) {
        p.drawRoundedRect(box, m.radius, m.radius);
    } else {
        // The bottom corners fall below the window.
        p.drawRoundedRect(box.adjusted(0, 0, 0, m.radius), m.radius, m.radius);
    }
}

} // namespace merovin
