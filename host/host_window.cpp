/*
 * Builds the top-level window, starts the application library inside it and takes the window down
 * again. createNativeWindow makes a hidden widget, then onWindowCreated loads the library, fills
 * services_ and calls the entry, where zero means success. Closing, replacing and destroying the
 * window all end in the widget's destroyed signal, which drops the channel and the event filter
 * and, if asked, ends the event loop. A QApplication must exist before createNativeWindow is
 * called.
 */
#include "host/host_window.h"

#include "host/app_library_file.h"
#include "host/font_queries_ahead.h"
#include "host/startup_task_channel.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#ifdef _WIN32
#include "host/os/windows/title_bar_theme.h"
#endif

namespace merovin::host {

namespace {

#ifdef _WIN32
// Re-applies the title bar theme when the system's light/dark setting or accent colour changes.
class TitleBarThemeFilter final : public QAbstractNativeEventFilter {
public:
    explicit TitleBarThemeFilter(QWidget* window) : window_(window) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        // The filter is installed on the application, so messages of its other windows come
        // through here too. internalWinId() reads the handle without creating one, unlike winId().
        if (window_ && eventType == "windows_generic_MSG") {
            reapplyTitleBarThemeOnChange(message, reinterpret_cast<void*>(window_->internalWinId()));
        }
        return false; // the toolkit handles the message as usual
    }

private:
    // Turns null when the widget dies, so a message arriving afterwards is ignored.
    QPointer<QWidget> window_;
};
#endif

} // namespace

HostWindow::HostWindow(EngineProject project) : project_(std::move(project))
{
}

// Deleting the widget runs the destroyed handler while the members are still alive. The explicit
// call after it covers the case of no window and otherwise finds nothing left to do.
HostWindow::~HostWindow()
{
    if (window_) {
        delete window_.data();
    }
    onWindowDestroying();
}

bool HostWindow::createNativeWindow(const QString& title, const WindowRequest& request)
{
    if (window_) {
        delete window_.data();
    }

    // A position outside every screen gives null here, so the primary screen's DPI is used, and 96
    // when there is no screen at all.
    QScreen* screen = QGuiApplication::screenAt(QPoint(request.x, request.y));
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    const WindowRequest scaled = scaleWindowRequest(request, dpi);

    auto* window = new QWidget(nullptr, Qt::Window);
    // Closing the window deletes the widget; window_ then becomes null, which keeps the destructor
    // from deleting it twice.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->setGeometry(scaled.x, scaled.y, scaled.width, scaled.height);
    window_ = window;
    // The handler captures `this`, so the widget must not outlive this object; the destructor sees
    // to that.
    QObject::connect(window, &QObject::destroyed, [this] {
        onWindowDestroying();
        if (quitOnDestroy_) {
            QCoreApplication::exit(0);
        }
    });
#ifdef _WIN32
    applyTitleBarTheme(reinterpret_cast<void*>(window->winId()));
#endif
    watchNativeEvents();
    if (!onWindowCreated()) {
        // Cleared first, since the delete fires the destroyed handler, which would otherwise ask
        // the event loop to exit.
        quitOnDestroy_ = false;
        delete window_.data();
        return false;
    }
    return true;
}

bool HostWindow::onWindowCreated()
{
    appLibrary_.setFileName(QDir(project_.dataDirectory).filePath(QString::fromLatin1(kAppLibraryFile)));
    if (!appLibrary_.load()) {
        return false;
    }
    auto entry = reinterpret_cast<AppEntryFunction>(appLibrary_.resolve(kAppEntrySymbol));
    if (!entry) {
        return false;
    }

    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new QWidget(window_);
    view_->setObjectName(QStringLiteral("engine-view"));
    layout->addWidget(view_);

    // Only Windows posts the channel's replies to the native window; elsewhere the application has the window
    // made later, after it has set its flags.
#ifdef _WIN32
    void* const nativeWindow = reinterpret_cast<void*>(window_->winId());
#else
    void* const nativeWindow = nullptr;
#endif
    startupTaskChannel_ = std::make_unique<StartupTaskChannel>(messenger_, nativeWindow);

    services_.window = window_;
    services_.view = view_;
    services_.messenger = &messenger_;
    services_.dataDirectory = project_.dataDirectory.toStdString();
    fontQueries_ = createFontQueriesAhead();
    services_.fontQueries = fontQueries_.get();
    if (entry(&services_, &project_.arguments) != 0) {
        return false;
    }

    // The window stays hidden until the application's first view has been laid out. One the application
    // holds off screen is shown by the application.
    QPointer<QWidget> window = window_;
    // Runs once control is back in the event loop, and not at all if the window has died by then.
    QTimer::singleShot(0, window, [window] {
        if (window && !window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen)) {
            window->showNormal();
        }
    });
    view_->setFocus();
    return true;
}

void HostWindow::onWindowDestroying()
{
    // The channel goes first, so that no call reaches a half-destroyed view.
    startupTaskChannel_.reset();
    view_ = nullptr;
    stopWatchingNativeEvents();
}

void HostWindow::watchNativeEvents()
{
    stopWatchingNativeEvents();
#ifdef _WIN32
    nativeEventFilter_ = std::make_unique<TitleBarThemeFilter>(window_);
    QCoreApplication::instance()->installNativeEventFilter(nativeEventFilter_.get());
#endif
}

void HostWindow::stopWatchingNativeEvents()
{
    // Teardown can come here twice, and off Windows no filter is ever made. The filter is
    // unregistered before it is freed because the application keeps only a raw pointer to it.
    if (!nativeEventFilter_) {
        return;
    }
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(nativeEventFilter_.get());
    }
    nativeEventFilter_.reset();
}

} // namespace merovin::host
