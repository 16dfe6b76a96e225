#include "app/widgets/first_paint_mark.h"

#include "app/log/log_categories.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace merovin {

namespace {

// Watches one widget until its first paint; the line follows on the next turn of the event loop, after the
// paint has been flushed to the window, and ahead of any other work queued meanwhile.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget* widget, QString what) : QObject(widget), what_(std::move(what))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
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
