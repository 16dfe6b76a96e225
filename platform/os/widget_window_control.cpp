#include "platform/os/window_control.h"

#include "platform/os/backing_store_prefault.h"

#include <QCloseEvent>
#include <QCoroTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <memory>
#include <utility>

#ifdef _WIN32
#include "platform/os/windows/window_topmost.h"
#endif

namespace merovin {

namespace {

class WidgetWindowControl final : public WindowControl {
public:
    explicit WidgetWindowControl(QWidget* window) : window_(window)
    {
        if (window_) {
            window_->installEventFilter(this);
        }
    }

    ~WidgetWindowControl() override
    {
        if (window_) {
            window_->removeEventFilter(this);
        }
    }

    void ensureInitialized() override {}

    QCoro::Task<> waitUntilReadyToShow() override
    {
        // The window is ready once the event loop has turned after its creation.
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
        co_await timer;
    }

    void setMinimumSize(const QSizeF& size) override { widget()->setMinimumSize(size.toSize()); }

    void setSize(const QSizeF& size) override { widget()->resize(size.toSize()); }

    QSizeF size() const override { return QSizeF(widget()->size()); }

    void center() override
    {
        QWidget* w = widget();
        const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return;
        }
        const QRect area = screen->availableGeometry();
        QRect frame = w->frameGeometry();
        frame.moveCenter(area.center());
        w->move(frame.topLeft());
    }

    void setTitleBarHidden(bool hidden, bool windowButtonsVisible) override
    {
        (void)windowButtonsVisible; // the application's own strip carries the buttons
        setFlag(Qt::FramelessWindowHint, hidden);
    }

    void show() override
    {
        if (holding_) {
            held_ = std::max(held_, Held::show);
            return;
        }
        QWidget* w = widget();
        // A window kept off screen during start-up, unpainted, becomes a normal window when it is shown.
        if (w->testAttribute(Qt::WA_DontShowOnScreen)) {
            w->hide();
            w->setAttribute(Qt::WA_DontShowOnScreen, false);
            w->setUpdatesEnabled(true);
        }
        w->show();
    }

    void hide() override
    {
        if (holding_) {
            held_ = Held::nothing;
        }
        widget()->hide();
    }

    void holdUntilFirstFrame() override { holding_ = true; }

    void prepareFirstFrame() override
    {
        // Made now, with the flags the start-up gave it, it has its memory mapped while its first view is built.
        if (holding_ && held_ != Held::nothing && !prefault_) {
            prefault_ = std::make_unique<BackingStorePrefault>(widget());
        }
    }

    void showFirstFrame() override
    {
        if (!holding_) {
            return;
        }
        holding_ = false;
        prefault_.reset();
        const Held held = std::exchange(held_, Held::nothing);
        if (held == Held::focus) {
            focus();
        } else if (held == Held::show) {
            show();
        }
    }

    void focus() override
    {
        if (holding_) {
            held_ = Held::focus;
            return;
        }
        QWidget* w = widget();
        show();
        if (w->isMinimized()) {
            w->showNormal();
        }
        w->raise();
        w->activateWindow();
    }

    bool isVisible() const override
    {
        return widget()->isVisible() && !widget()->testAttribute(Qt::WA_DontShowOnScreen);
    }

    void setPreventClose(bool prevent) override { preventClose_ = prevent; }
    bool isPreventClose() const override { return preventClose_; }

    void setSkipTaskbar(bool skip) override { setFlag(Qt::Tool, skip); }

    void setResizable(bool resizable) override
    {
        QWidget* w = widget();
        if (resizable) {
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            w->setFixedSize(w->size());
        }
    }

    bool isMinimized() const override { return widget()->isMinimized(); }
    bool isMaximized() const override { return widget()->isMaximized(); }
    void minimize() override { widget()->showMinimized(); }
    void restore() override { widget()->showNormal(); }
    void maximize() override { widget()->showMaximized(); }
    void setAlwaysOnTop(bool onTop) override
    {
#ifdef _WIN32
        // In place: changing the window flags would hide and show the window again.
        os::setWindowTopmost(reinterpret_cast<void*>(widget()->winId()), onTop);
#else
        setFlag(Qt::WindowStaysOnTopHint, onTop);
#endif
    }

    void destroy() override
    {
        QWidget* w = widget();
        destroying_ = true;
        w->close();
    }

    void startDragging() override
    {
        QWidget* w = widget();
        if (QWindow* handle = w->windowHandle()) {
            handle->startSystemMove();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_) {
            return WindowControl::eventFilter(watched, event);
        }
        switch (event->type()) {
        case QEvent::Close:
            if (preventClose_ && !destroying_) {
                event->ignore();
                emit closeRequested();
                return true;
            }
            break;
        case QEvent::WindowActivate:
            emit windowEvent(QStringLiteral("focus"));
            break;
        case QEvent::WindowDeactivate:
            emit windowEvent(QStringLiteral("blur"));
            break;
        case QEvent::Show:
            emit windowEvent(QStringLiteral("show"));
            break;
        case QEvent::Hide:
            emit windowEvent(QStringLiteral("hide"));
            break;
        case QEvent::WindowStateChange: {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const Qt::WindowStates before = change->oldState();
            const Qt::WindowStates now = window_->windowState();
            if (now.testFlag(Qt::WindowMinimized) && !before.testFlag(Qt::WindowMinimized)) {
                emit windowEvent(QStringLiteral("minimize"));
            } else if (before.testFlag(Qt::WindowMinimized) && !now.testFlag(Qt::WindowMinimized)) {
                emit windowEvent(QStringLiteral("restore"));
            }
            if (now.testFlag(Qt::WindowMaximized) != before.testFlag(Qt::WindowMaximized)) {
                emit windowEvent(now.testFlag(Qt::WindowMaximized) ? QStringLiteral("maximize")
                                                                   : QStringLiteral("unmaximize"));
            }
            break;
        }
        default:
            break;
        }
        return WindowControl::eventFilter(watched, event);
    }

private:
    QWidget* widget() const
    {
        if (!window_) {
            throw std::runtime_error("the window is gone");
        }
        return window_;
    }

    void setFlag(Qt::WindowType flag, bool on)
    {
        QWidget* w = widget();
        if (w->windowFlags().testFlag(flag) == on) {
            return;
        }
        const bool visible = w->isVisible();
        // New flags may make the window again, and its memory with it.
        prefault_.reset();
        w->setWindowFlag(flag, on);
        if (visible) {
            w->show(); // changing the flags hides the window
        }
    }

    // What was asked of the window while it is held off screen until its first frame.
    enum class Held { nothing, show, focus };

    QPointer<QWidget> window_;
    bool holding_ = false;
    Held held_ = Held::nothing;
    // The memory of a window held until its first frame, mapped ahead meanwhile.
    std::unique_ptr<BackingStorePrefault> prefault_;
    bool preventClose_ = false;
    bool destroying_ = false;
};

} // namespace

std::unique_ptr<WindowControl> createWidgetWindowControl(QWidget* window)
{
    return std::make_unique<WidgetWindowControl>(window);
}

} // namespace merovin
