/*
 * Shows one toast card at a time for the whole process, with a queue of waiting ones behind it. A
 * call finds the overlay layer above its context, queues or replaces as asked, then builds a view
 * and hands it to that layer. The view fades in, counts its time in clock ticks and, once
 * dismissed, runs the same fade backwards. Faded and immediate removal both end in the removeNow
 * signal, whose handler detaches the view, deletes it later and turns to the queue. The current
 * toast, the queue and the timing are unlocked statics, so this belongs on the GUI thread.
 */
#include "app/design/widgets/merovin_toast.h"

#include <QDebug>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <deque>

#include "app/design/theme/merovin_fonts.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/theme/merovin_toast_metrics.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_icon.h"
#include "app/design/widgets/merovin_kit_texts.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_spinner.h"
#include "app/design/widgets/merovin_tap_target.h"
#include "app/design/widgets/merovin_text.h"
#include "app/log/log_categories.h"

namespace merovin {

using namespace palette;

namespace {

MerovinToastTiming& timing()
{
    static MerovinToastTiming value;
    return value;
}

constexpr int kTickMs = 100;
constexpr int kDefaultDurationMs = 4000;
constexpr int kResumeGraceMs = 2000;

// The desktop toast shown now (one at a time).
QPointer<MerovinToastView>& currentToast()
{
    // A QPointer turns null by itself when the view is destroyed, so a deleted toast does not
    // count as shown.
    static QPointer<MerovinToastView> current;
    return current;
}

// Queued toasts waiting for the one shown now to go.
struct QueuedToast {
    // Held weakly: the widget may be destroyed while its toast waits, and the entry is then
    // dropped when its turn comes.
    QPointer<QWidget> context;
    QString message;
    MerovinToastOptions options;
};
std::deque<QueuedToast>& toastQueue()
{
    static std::deque<QueuedToast> queue;
    return queue;
}

// Shows the next queued toast whose context is still there.
void showNextQueued()
{
    while (!toastQueue().empty()) {
        // Taken off the queue before it is shown, because showMerovinToast() looks at the same
        // queue.
        QueuedToast next = std::move(toastQueue().front());
        toastQueue().pop_front();
        if (next.context) {
            // Its wait is over. Left set, the flag would send the toast to the back again whenever
            // others are still queued.
            next.options.queued = false;
            showMerovinToast(next.context, next.message, next.options);
            return;
        }
    }
}

MerovinIcon toneIcon(MerovinToastTone tone)
{
    switch (tone) {
    case MerovinToastTone::info:
        return MerovinIcon::outlined("info");
    case MerovinToastTone::success:
        return MerovinIcon::rounded("check_circle");
    case MerovinToastTone::warning:
        return MerovinIcon::rounded("warning");
    case MerovinToastTone::error:
        return MerovinIcon::outlined("error_outline");
    }
    return {};
}

QColor toneColor(MerovinToastTone tone)
{
    switch (tone) {
    case MerovinToastTone::info:
        return color(kSecondary);
    case MerovinToastTone::success:
        return color(kSuccess);
    case MerovinToastTone::warning:
        return color(kWarning);
    case MerovinToastTone::error:
        return Qt::white;
    }
    return Qt::white;
}

class CloseButton : public MerovinTapTarget {
public:
    CloseButton(bool onError)
    {
        setObjectName("merovin-toast-close");
        setFixedSize(kToastMetrics.closeSize, kToastMetrics.closeSize);
        setRadius(kToastMetrics.closeRadius);
        setFocusRing(kToastMetrics.closeRadius, 0);
        // The error card is filled with the error colour, so the cross turns white there.
        color_ = onError ? QColor(Qt::white) : color(kSecondary);
        setToolTip(merovinKitText(MerovinKitText::close));
        setAccessibleName(merovinKitText(MerovinKitText::close));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        MerovinTapTarget::paintEvent(event);
        QPainter p(this);
        const MerovinToastMetrics& m = kToastMetrics;
        paintMerovinIcon(p, QRectF(m.closeIconInset, m.closeIconInset, m.closeIcon, m.closeIcon),
                         MerovinIcon::filled("close"), color_);
    }

private:
    QColor color_;
};

} // namespace

void setMerovinToastTiming(const MerovinToastTiming& value)
{
    // A view reads the fade time when it is built and dismiss() checks it again, so a change to 0
    // also makes toasts already on screen go without a fade.
    timing() = value;
}

MerovinToastTiming merovinToastTiming()
{
    return timing();
}

MerovinToastView::MerovinToastView(const QString& message, const MerovinToastOptions& options, bool desktop)
    : options_(options), desktop_(desktop), animation_(new QVariantAnimation(this)),
      opacity_(new QGraphicsOpacityEffect(this)), limit_(options.durationMs.value_or(kDefaultDurationMs))
{
    const MerovinToastMetrics& m = kToastMetrics;
    setObjectName(options.key.isEmpty() ? QStringLiteral("merovin-toast") : options.key);
    setAttribute(Qt::WA_Hover);
    setAccessibleDescription(message);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m.padding);
    row->setSpacing(0);
    QWidget* leading = nullptr;
    // A spinner takes the place of the tone icon. Otherwise the desktop toast has an icon for each
    // tone, while a snack bar has one just for success and warning; an info or error snack bar
    // starts with its text.
    if (options.busy) {
        leading = new MerovinSpinner(m.leading, color(kAccent), m.spinnerStroke);
        leading->setObjectName("merovin-toast-busy");
    } else if (desktop || options.tone == MerovinToastTone::success || options.tone == MerovinToastTone::warning) {
        leading = new MerovinIconView(toneIcon(options.tone), m.leading,
                                      options.background ? QColor(Qt::white) : toneColor(options.tone));
    }
    if (leading) {
        row->addWidget(leading, 0, Qt::AlignTop);
        row->addSpacing(m.leadingGap);
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    if (options.title && !options.title->isEmpty()) {
        column->addWidget(new MerovinText(*options.title, merovinFont(m.title), Qt::white, 1));
        column->addSpacing(m.titleGap);
    }
    auto* text = new MerovinText(message, merovinFont(m.message), Qt::white, desktop ? m.desktopMessageLines : 0);
    text->setObjectName("merovin-toast-message");
    column->addWidget(text);
    row->addLayout(column, 1);
    if (!options.actionLabel.isEmpty()) {
        row->addSpacing(m.closeGap);
        // The button does nothing but close the toast; the options carry no callback for it.
        auto* action = MerovinButton::text(options.actionLabel, [this] { dismiss(); });
        action->setForegroundOverride(Qt::white);
        action->setObjectName("merovin-toast-action");
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    if (desktop && options.dismissible) {
        row->addSpacing(m.closeGap);
        auto* close = new CloseButton(options.tone == MerovinToastTone::error);
        close->setOnTap([this] { dismiss(); });
        row->addWidget(close, 0, Qt::AlignTop);
    }
    // Starts invisible, so the card cannot flash at full strength before the first animation step.
    opacity_->setOpacity(0);
    setGraphicsEffect(opacity_);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(timing().fadeMs);
    // The animation itself runs linearly from 0 to 1 and the easing is applied here. Halfway,
    // OutCubic gives 1 - 0.5^3 = 0.875, so the card is already 87.5% opaque with an eighth of its
    // rise left.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        setProgress(QEasingCurve(QEasingCurve::OutCubic).valueForProgress(v.toDouble()));
    });
    // This also fires at the end of the fade-in; dismissed_ tells the two apart, and without it
    // the toast would be removed as soon as it had appeared.
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        if (dismissed_) {
            emit removeNow();
        }
    });
    animation_->start();
    ticker_ = Clock::instance().repeating(kTickMs, [this] { tick(); });
    // Without a fade the card is put in its final state here: opacity 1, offset 0.
    if (timing().fadeMs <= 0) {
        setProgress(1);
    }
}

void MerovinToastView::setProgress(qreal t)
{
    // One value drives both effects: at 0 the card is transparent and displaced by the full
    // riseOffset, at 1 it is opaque and in place.
    opacity_->setOpacity(t);
    offsetY_ = (1 - t) * kToastMetrics.riseOffset;
    setProperty("merovinToastOffset", offsetY_);
    // The parent is not an overlay layer while the constructor runs, so the cast gives null and no
    // placing is asked for.
    if (auto* layer = qobject_cast<MerovinOverlayLayer*>(parentWidget())) {
        layer->placeToast();
    }
}

int MerovinToastView::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void MerovinToastView::tick()
{
    // A toast with an action never counts down, so it cannot time out.
    if (paused_ || dismissed_ || !options_.actionLabel.isEmpty()) {
        return;
    }
    // Time is counted in whole ticks, not measured. The default 4000 ms ends on the 40th tick, a
    // limit of 250 ms on the third (300), and a limit of zero or less on the first.
    elapsed_ += kTickMs;
    if (elapsed_ >= limit_) {
        dismiss();
    }
}

void MerovinToastView::pause()
{
    if (!paused_ && !dismissed_) {
        paused_ = true;
    }
}

void MerovinToastView::resume()
{
    if (!paused_ || dismissed_) {
        return;
    }
    paused_ = false;
    // Gives the reader at least two seconds after the pointer leaves. Paused at 3500 of 4000, only
    // 500 ms remain, so the limit moves to 5500; paused at 1000, 3000 ms remain and the limit
    // stays.
    if (limit_ - elapsed_ < kResumeGraceMs) {
        limit_ = elapsed_ + kResumeGraceMs;
    }
}

void MerovinToastView::dismiss()
{
    // Makes repeated calls harmless: the close button, the action, the countdown and the handle
    // can each get here.
    if (dismissed_) {
        return;
    }
    dismissed_ = true;
    ticker_.cancel();
    if (timing().fadeMs <= 0) {
        emit removeNow();
        return;
    }
    // A fade-in still running turns round at its current point, so the card does not jump. One
    // that has finished must be started again, and running backwards it begins at the end value.
    animation_->setDirection(QAbstractAnimation::Backward);
    if (animation_->state() != QAbstractAnimation::Running) {
        animation_->start();
    }
}

void MerovinToastView::removeAtOnce()
{
    emit removeNow();
}

void MerovinToastView::enterEvent(QEnterEvent*)
{
    pause();
}

void MerovinToastView::leaveEvent(QEvent*)
{
    resume();
}

void MerovinToastView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MerovinToastMetrics& m = kToastMetrics;
    const bool error = options_.tone == MerovinToastTone::error;
    // The half-pixel inset centres the one-pixel outline on the outermost pixels, which keeps it
    // sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Soft shadow of the raised card.
    for (int i = m.shadowLayers; i >= 1; --i) {
        // Drawn from the widest layer inwards, each one pixel smaller than the last, with the card
        // painted over them at the end.
        p.setPen(Qt::NoPen);
        p.setBrush(color(m.shadow));
        p.drawRoundedRect(box.adjusted(-i, -i + m.shadowDrop, i, i + m.shadowDrop), m.desktopRadius + i,
                          m.desktopRadius + i);
    }
    // A colour given by the caller wins over the tone, even for an error, and drops the outline.
    if (options_.background) {
        p.setBrush(*options_.background);
        p.setPen(Qt::NoPen);
    } else {
        p.setBrush(color(error ? kError : kLine));
        p.setPen(error ? QPen(Qt::NoPen) : QPen(color(kLine), 1));
    }
    const qreal radius = desktop_ ? m.desktopRadius : m.snackBarRadius;
    p.drawRoundedRect(box, radius, radius);
}

MerovinToastHandle showMerovinToast(QWidget* context, const QString& message, const MerovinToastOptions& options)
{
    MerovinOverlayLayer* layer = MerovinOverlayLayer::of(context);
    if (!layer) {
        qCDebug(lcKit).noquote() << "showMerovinToast: no Overlay above the context; not shown: " + message;
        return MerovinToastHandle();
    }
    const bool desktop = MerovinDesktopScope::of(context);
    // Waiting entries count as well as the toast on screen, so a new queued toast cannot overtake
    // older ones. The handle returned here is empty and cannot withdraw the entry.
    if (options.queued && (currentToast() || !toastQueue().empty())) {
        toastQueue().push_back({QPointer<QWidget>(context), message, options});
        return MerovinToastHandle();
    }
    if (MerovinToastView* shown = currentToast()) {
        // Only one toast is ever shown: the previous one goes at once, without fading, and the queue waits.
        currentToast() = nullptr;
        // The current toast is cleared before this call, so the removal handler sees that the view
        // is no longer current and leaves the queue alone. Otherwise a queued toast would start
        // just before the new one is shown.
        shown->removeAtOnce();
    }
    auto* view = new MerovinToastView(message, options, desktop);
    MerovinDesktopScope::setMarked(view, desktop);
    currentToast() = view;
    QPointer<MerovinToastView> guarded(view);
    QPointer<MerovinOverlayLayer> guardedLayer(layer);
    QObject::connect(view, &MerovinToastView::removeNow, view, [view, guardedLayer] {
        // Must be read before anything is cleared, as it decides at the end whether the queue
        // moves on.
        const bool wasCurrent = currentToast() == view;
        if (wasCurrent) {
            currentToast() = nullptr;
        }
        view->hide();
        // The layer's slot is emptied only while it still holds this view, so a toast placed there
        // since is not taken away.
        if (guardedLayer && guardedLayer->toastView() == view) {
            guardedLayer->setToastView(nullptr);
        }
        // Deletion waits for the event loop, because this runs inside a signal of the view and
        // often inside its animation's finished signal.
        view->deleteLater();
        if (wasCurrent) {
            showNextQueued();
        }
    });
    layer->setToastView(view);
    // The handle holds a weak pointer, so it can outlive the toast without keeping it alive.
    return MerovinToastHandle([guarded] {
        if (guarded && !guarded->dismissed()) {
            guarded->dismiss();
        }
    });
}

} // namespace merovin
