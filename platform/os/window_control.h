#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSizeF>
#include <memory>

class QWidget;

namespace merovin {

// Control of the application's top-level window: size, position, title bar, visibility, focus and
// whether a close request closes it. Sizes are logical pixels.
class WindowControl : public QObject {
    Q_OBJECT
public:
    ~WindowControl() override = default;

    virtual void ensureInitialized() = 0;
    // Completes once the window can be shown.
    virtual QCoro::Task<> waitUntilReadyToShow() = 0;

    virtual void setMinimumSize(const QSizeF& size) = 0;
    virtual void setSize(const QSizeF& size) = 0;
    virtual QSizeF size() const = 0;
    virtual void center() = 0;
    // Hides the system title bar; the application draws its own strip with the window buttons.
    virtual void setTitleBarHidden(bool hidden, bool windowButtonsVisible) = 0;
    virtual void show() = 0;
    // From here on, show() and focus() only note that the window is to appear, and it stays off screen
    // until showFirstFrame(), which does what they asked: the window appears with its first frame.
    virtual void holdUntilFirstFrame() {}
    // The first frame is about to be built: a held window that is to appear is made now, so that what it
    // needs of the system is ready when the frame is.
    virtual void prepareFirstFrame() {}
    virtual void showFirstFrame() {}
    virtual void hide() = 0;
    // Shows, raises and activates the window.
    virtual void focus() = 0;
    virtual bool isVisible() const = 0;
    // While set, a close request leaves the window open and emits closeRequested instead.
    virtual void setPreventClose(bool prevent) = 0;
    virtual bool isPreventClose() const = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    virtual void setResizable(bool resizable) = 0;

    virtual bool isMinimized() const = 0;
    virtual bool isMaximized() const = 0;
    virtual void minimize() = 0;
    // Back from minimised or maximised to the normal size.
    virtual void restore() = 0;
    virtual void maximize() = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    // Closes the window without asking the close handling.
    virtual void destroy() = 0;
    // Moves the window with the pointer, as the system's caption does (from a pointer press).
    virtual void startDragging() = 0;

signals:
    void closeRequested();
    // "focus", "blur", "show", "hide", "minimize", "restore", "maximize", "unmaximize".
    void windowEvent(const QString& name);
};

// The control of a top-level widget.
std::unique_ptr<WindowControl> createWidgetWindowControl(QWidget* window);

} // namespace merovin
