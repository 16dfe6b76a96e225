#include "platform/os/after_next_frame.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace merovin {

namespace {

// Watches one widget for its next paint, then queues the callback behind it and goes away.
class NextFrameWatcher final : public QObject {
public:
    NextFrameWatcher(QWidget* widget, std::function<void()> callback)
        : QObject(widget), widget_(widget), callback_(std::move(callback))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint && callback_) {
            // Queued, so the callback runs once the paint (and the frame it belongs to) has finished.
            QMetaObject::invokeMethod(widget_, std::exchange(callback_, nullptr), Qt::QueuedConnection);
            widget_->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
    std::function<void()> callback_;
};

} // namespace

void runAfterNextFrame(QWidget* widget, std::function<void()> callback)
{
    if (!widget || !callback) {
        return;
    }
    if (!widget->isVisible()) {
        QMetaObject::invokeMethod(widget, std::move(callback), Qt::QueuedConnection);
        return;
    }
    new NextFrameWatcher(widget, std::move(callback));
    widget->update();
}

} // namespace merovin
