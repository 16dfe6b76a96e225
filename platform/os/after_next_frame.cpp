#include "platform/os/after_next_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace merovin {

namespace {

// Watches the application's paints for the widget's next one, then queues the callback behind it and goes
// away. The whole application is watched: a widget under opaque children gets no paint of its own.
class NextFrameWatcher final : public QObject {
public:
    NextFrameWatcher(QWidget* widget, std::function<void()> callback)
        : QObject(widget), widget_(widget), callback_(std::move(callback))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (callback_ && widget_ && paintsWithin(*widget_, watched, *event)) {
            // Queued, so the callback runs once the paint (and the frame it belongs to) has finished.
            QMetaObject::invokeMethod(widget_, std::exchange(callback_, nullptr), Qt::QueuedConnection);
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
    std::function<void()> callback_;
};

} // namespace

bool paintsWithin(const QWidget& widget, const QObject* receiver, const QEvent& event)
{
    if (event.type() != QEvent::Paint || receiver == nullptr || !receiver->isWidgetType()) {
        return false;
    }
    const auto* painted = static_cast<const QWidget*>(receiver);
    return painted == &widget || widget.isAncestorOf(painted);
}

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
    // The toolkit drops an update of what opaque children cover: they are asked to repaint as well.
    widget->update();
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->testAttribute(Qt::WA_OpaquePaintEvent) || child->autoFillBackground()) {
            child->update();
        }
    }
}

} // namespace merovin
