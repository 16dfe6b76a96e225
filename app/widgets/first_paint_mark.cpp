#include "app/widgets/first_paint_mark.h"

#include "app/log/log_categories.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace merovin {

namespace {

// Watches one widget until its first paint; the line follows on the next turn of the event loop, after the
// paint has been flushed to the window.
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
            QTimer::singleShot(0, this, [this] {
                qCInfo(lcStartupTiming).noquote() << what_ << "painted";
                deleteLater();
            });
        }
        return false;
    }

private:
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
