/*
 * Hosts the application's pages in one widget and answers the window's events. The constructor
 * settles the language, then makes sure there is a router, listens to it and sends it to its own
 * location; from then on showLocation builds a new page whenever the location or the language
 * changes. Pages sit either in a MainShell kept across shell routes or in a frame made anew for
 * each page, never in both. Window events lead to foregroundCheck or handleClose, which log
 * failures instead of letting them escape into the event's sender.
 */
#include "app/main/root_view.h"

#include "app/design/theme/merovin_kit_theme.h"
#include "app/design/theme/merovin_palette.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/l10n/localization_provider.h"
#include "app/l10n/localization_scope.h"
#include "app/log/log_categories.h"
#include "app/main/main_shell.h"
#include "app/main/screen_table.h"
#include "app/main/system_tray_setup.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/reader_hook.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/desktop_redirect.h"
#include "app/navigation/router/route_table.h"
#include "app/navigation/router/router.h"
#include "app/screens/desktop/merovin_desktop_shell.h"
#include "app/utils/exception_text.h"
#include "app/widgets/first_paint_mark.h"
#include "platform/os/notification_facility.h"
#include "platform/os/window_control.h"
#include "platform/prefs/preferences.h"

#include <QDebug>
#include <QVBoxLayout>

namespace merovin {

void paintPageBackground(QWidget& widget)
{
    // A child widget paints its palette's Window colour only with this switched on. The palette is
    // copied, changed in one role and set back, so its other colours stay.
    widget.setAutoFillBackground(true);
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, QColor(palette::kPage));
    widget.setPalette(colours);
}

MerovinRootView::MerovinRootView(AppContext& context, const StartupLocale& locale, QWidget* parent, ScreenTable screens)
    : QWidget(parent), context_(context), screens_(screens ? std::move(screens) : ScreenTable(screenFactory)),
      localizationProvider_(new LocalizationProvider(this)), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("root-view"));
    layout_->setContentsMargins(0, 0, 0, 0);
    paintPageBackground(*this);
    context_.attach(this);

    // The window's events reach the root first of all listeners.
    if (context_.window != nullptr) {
        connect(context_.window, &WindowControl::windowEvent, this, &MerovinRootView::onWindowEvent);
        connect(context_.window, &WindowControl::closeRequested, this, &MerovinRootView::handleClose);
    }
    // The locale is set before `changed` is connected below, so this first choice does not trigger
    // a tray update and a page build while the router may still be unset.
    if (locale.followsDevice) {
        localizationProvider_->useSystemLocale();
    } else {
        localizationProvider_->setLocale(locale.locale);
    }
    AppL10n::setLocale(localizationProvider_->locale());
    new LocalizationScope(this, localizationProvider_);
    Clock& clock = context_.clock != nullptr ? *context_.clock : Clock::instance();
    // The lambda holds a bare `this`, which is why the handle is kept and cancelled in the
    // destructor.
    relabelTimer_ = clock.singleShot(kTrayRelabelDelayMs, [this] { relabelTray(); });
    // AppL10n is switched first, because showLocation creates the page's widgets again and they
    // must find the new language.
    connect(localizationProvider_, &LocalizationProvider::changed, this, [this] {
        AppL10n::setLocale(localizationProvider_->locale());
        relabelTray();
        showLocation();
    });

    // A router already in the context is used as it is; one made here is a child of this view and
    // is destroyed with it.
    if (context_.router == nullptr) {
        context_.router = new Router(makeDesktopRedirect(context_), this);
    }
    connect(context_.router, &Router::locationChanged, this, &MerovinRootView::showLocation);
    // A sign-in or sign-out refreshes the router, so the redirect can judge the current location
    // again under the new state.
    if (SignInState* user = context_.signIn()) {
        Router* router = context_.router;
        connect(user, &SignInState::authStateChanged, router, &Router::refresh);
    }
    // Comes after the connections, so that a location change from this call reaches showLocation
    // and puts up the first page.
    context_.router->go(context_.router->location());
}

MerovinRootView::~MerovinRootView()
{
    relabelTimer_.cancel();
}

// Runs for each location or language change and always builds a fresh page, even when the route is
// the same. The shell is reused between shell routes: going from /members to /companies changes
// only its page, while going to /login deletes the shell, and the next shell route makes a new
// one.
void MerovinRootView::showLocation()
{
    Router* router = context_.router;
    if (router == nullptr || !router->hasLocation()) {
        return;
    }
    const QString location = router->location();
    const auto match = matchRoute(location);
    if (match && match->entry->host == RouteHost::shell) {
        // Deleting a null pointer is harmless, and the QPointer clears itself, so neither case
        // needs a check.
        delete standalone_.data();
        if (!shell_) {
            shell_ = new MainShell(context_, this);
            layout_->addWidget(shell_);
        }
        // A shell page gets the shell and no parent; setPage below places it. The page on its own
        // further down gets the frame as parent and no shell.
        QWidget* page = buildRoutePage({*match, location, router->extra(), &context_, shell_}, screens_);
        markFirstPaint(page, location);
        page_ = page;
        shell_->setPage(page);
        return;
    }
    // Both are removed because the next page may follow a shell page or another page on its own.
    delete shell_.data();
    delete standalone_.data();
    // The window is frameless: a page on its own gets the frame's window strip, so that the window can be
    // moved and closed. Every page takes the desktop form of the kit and its dark theme.
    auto* frame = new MerovinDesktopFrame(nullptr);
    auto* scope = new MerovinDesktopScope(frame, this);
    // Applied before the page is built into the frame, so its widgets are created under the theme
    // rather than restyled afterwards.
    applyMerovinTheme(scope, merovinKitTheme());
    QWidget* page = match ? buildRoutePage({*match, location, router->extra(), &context_, nullptr, frame}, screens_)
                          : buildUnknownRoutePage(location);
    markFirstPaint(page, location);
    frame->setBody(page);
    // The scope is the outermost widget, so keeping it is enough: deleting it takes the frame and
    // page along.
    standalone_ = scope;
    page_ = page;
    layout_->addWidget(scope);
}

void MerovinRootView::noteRaise()
{
    if (ReaderHook* reader = context_.reader()) {
        reader->noteWindowRaisedByApp();
    }
}

void MerovinRootView::relabelTray()
{
    // The tray text needs both objects; without either, the delayed call and language changes pass
    // without effect.
    if (context_.tray == nullptr || context_.window == nullptr) {
        return;
    }
    Clock& clock = context_.clock != nullptr ? *context_.clock : Clock::instance();
    updateSystemTrayWithLocalizedText(
        *context_.tray, *context_.window, clock, [this] { noteRaise(); }, localizationProvider_->locale());
}

void MerovinRootView::onWindowEvent(const QString& name)
{
    // Other event names are ignored. With `this` as the context object, a queued call is dropped
    // if the view is destroyed before it runs.
    if (name == QLatin1String("focus") || name == QLatin1String("show") || name == QLatin1String("restore") ||
        name == QLatin1String("unminimize")) {
        // Queued as its own task, so that the event returns at once.
        QMetaObject::invokeMethod(
            this, [this] { foregroundCheck(); }, Qt::QueuedConnection);
    }
}

// There is no co_await inside, so the whole check finishes within the queued call and the returned
// task can be dropped.
QCoro::Task<> MerovinRootView::foregroundCheck()
{
    try {
        WindowControl* window = context_.window;
        // A missing preferences object or an unset value counts as off.
        const bool bring = context_.preferences && context_.preferences->getBool("bringToForeground").value_or(false);
        if (!bring || window == nullptr) {
            co_return;
        }
        // Read once, before restore() can change the state it reports.
        const bool minimized = window->isMinimized();
        // A window already on screen is left alone; only a hidden or minimized one goes on to be
        // raised.
        if (window->isVisible() && !minimized) {
            co_return;
        }
        // The reader hook is told before the window changes, so it already knows of the app's own
        // raise when the resulting events arrive.
        noteRaise();
        if (minimized) {
            window->restore();
        }
        Clock& clock = context_.clock != nullptr ? *context_.clock : Clock::instance();
        raiseWindowWithPulse(*window, clock);
    } catch (...) {
        // Synchronous: a window that cannot be raised is logged.
        qCDebug(lcShell).noquote() << "Foreground check failed: " + exceptionText(std::current_exception());
    }
}

void MerovinRootView::handleClose()
{
    WindowControl* window = context_.window;
    if (window == nullptr) {
        return;
    }
    try {
        // With closing prevented the window is only hidden and the program runs on, hence the
        // notice; otherwise the window is destroyed.
        if (window->isPreventClose()) {
            window->hide();
            showAppMinimizedNotification();
        } else {
            window->destroy();
        }
    } catch (...) {
        // Synchronous: the window is hidden at least.
        qCDebug(lcShell).noquote() << "Close handling failed: " + exceptionText(std::current_exception());
        try {
            window->hide();
        } catch (...) {
            // Synchronous: nothing more to do.
        }
    }
}

void MerovinRootView::showAppMinimizedNotification()
{
    // The notice is left out only on a stored true; without preferences it is shown.
    if (context_.preferences &&
        context_.preferences->getBool(QString::fromLatin1(kDontShowBackgroundNotification)).value_or(false)) {
        return;
    }
    // Set before the lookup, so that a failed lookup still leaves a readable notice.
    QString title = QStringLiteral("Merovin");
    QString body = QStringLiteral("App is still running in the background");
    QString action = QStringLiteral("Don't show again");
    try {
        const auto texts = lookupAppLocalizations(localizationProvider_->locale());
        title = texts->appMinimized();
        body = texts->appMinimizedMessage();
        action = texts->dontShowAgain();
    } catch (...) {
        // Synchronous: the English texts stay.
    }
    if (context_.notifications == nullptr) {
        return;
    }
    try {
        NotificationRequest request;
        request.id = 0;
        request.title = title;
        request.body = body;
        // The second text identifies the button independently of the language of its label.
        request.actions = {{action, QStringLiteral("dont_show_again")}};
        context_.notifications->show(request);
    } catch (...) {
        // Synchronous: a notice that cannot be posted is logged.
        qCDebug(lcShell).noquote() << "Posting the background notice failed: " +
                                          exceptionText(std::current_exception());
    }
}

} // namespace merovin
