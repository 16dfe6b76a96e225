#include "app/widgets/first_paint_mark.h"

#include "app/log/log_categories.h"
#include "platform/os/after_next_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace merovin {

namespace {

// Watches the application's paints until the first of one widget or of a widget inside it (one under opaque
// children gets no paint of its own); the line follows on the next turn of the event loop, after the paint
// has been flushed to the window, and ahead of any other work queued meanwhile.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget* widget, QString what) : QObject(widget), widget_(widget), what_(std::move(what))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && paintsWithin(*widget_, watched, *event)) {
            seen_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(kFlushed), Qt::HighEventPriority);
        }
        return false;
    }

    bool event(QEvent* event) override
    {
        if (event->type() != kFlushed) {
            return QObject::event(event);
        }
        qCInfo(lcStartupTiming).noquote() << what_ << "painted";
        deleteLater();
        return true;
    }

private:
    static constexpr QEvent::Type kFlushed = QEvent::User;

    QWidget* widget_; // the parent: it outlives the watch
    QString what_;
    bool seen_ = false;
};

} // namespace

void markFirstPaint(QWidget* widget, const QString& what)
{
    if (widget == nullptr || !lcStartupTiming().isInfoEnabled()) {
        return;
    }
    new FirstPaintWatch(widget, what);
}

} // namespace merovin
