#include "app/main/app_main.h"
#include "app/widgets/cameras/camera_video_view.h"
#include "platform/media/mpv_player.h"
#include "platform/media/video_surfaces.h"

#include "app/design/theme/merovin_font_specs.h"
#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_icons_ahead.h"
#include "app/l10n/app_l10n.h"
#include "app/log/log_categories.h"
#include "app/main/error_panel.h"
#include "app/main/harness_wizard_hook.h"
#include "app/main/member_screens.h"
#include "app/main/root_view.h"
#include "app/main/standard_holders.h"
#include "app/main/startup_sequence.h"
#include "app/main/system_tray_setup.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/reader_hook.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/providers/network_state_provider.h"
#include "app/screens/desktop/desktop_shell_metrics.h"
#include "app/screens/desktop/window_strip.h"
#include "app/screens/login/login_buttons.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/cloud/firebase_bootstrap.h"
#include "app/services/crash_reporter.h"
#include "app/services/power/usb_power_management_service.h"
#include "app/services/scan/pass_update_relay.h"
#include "app/services/single_instance/single_instance_facility.h"
#include "app/services/startup_log.h"
#include "app/utils/date_formatter.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/errors/error.h"
#include "platform/files/app_folders.h"
#include "platform/os/after_next_frame.h"
#include "platform/os/connectivity.h"
#include "platform/os/display_query.h"
#include "platform/os/notification_facility.h"
#include "platform/os/tray_facility.h"
#include "platform/os/window_control.h"
#include "platform/prefs/preferences_store.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLibrary>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <stdexcept>

namespace merovin {

namespace {

constexpr const char* kInstanceName = "Merovin.Desktop.SingleInstance";

// The pieces of the run, alive until the process ends.
struct Application {
    StartupEnvironment environment;
    std::unique_ptr<SingleInstanceFacility> facility;
    std::unique_ptr<DisplayQuery> display;
    std::unique_ptr<WindowControl> window;
    std::unique_ptr<FirebaseBootstrap> firebase;
    std::shared_ptr<CloudClients> clients;
    std::unique_ptr<QLibrary> video;
    std::unique_ptr<TrayFacility> tray;
    std::unique_ptr<NotificationFacility> notifications;
    std::unique_ptr<ConnectivitySource> connectivity;
    std::shared_ptr<Preferences> preferences;
    QPointer<AppContext> context;
    QPointer<QWidget> view;
};

Application& application()
{
    static Application app;
    return app;
}

void initializeUiBinding()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        throw Error({"shell", "no-application"}, "no widget application is running");
    }
}

// The run's pass updates, sent through the document client's outbox; an update goes out with the session
// of its account. None when the cloud clients could not start.
std::shared_ptr<PassUpdateRelay> makePassUpdateRelay(AppContext& context)
{
    if (!context.clients || !context.clients->isInitialized()) {
        return nullptr;
    }
    QPointer<AppContext> guard(&context);
    auto clients = [guard](const QString& accountId) -> std::optional<AuthedHttp> {
        SignInState* user = guard ? guard->signIn() : nullptr;
        if (user == nullptr || user->effectiveAccountId() != accountId) {
            return std::nullopt;
        }
        return user->authedHttp();
    };
    auto relay = std::make_shared<PassUpdateRelay>(context.clients->firestore(), std::move(clients),
                                                   QDir(localAppDataFolder()).filePath(QStringLiteral("Merovin")));
    if (SignInState* user = context.signIn()) {
        std::weak_ptr<PassUpdateRelay> weak = relay;
        QObject::connect(user, &SignInState::changed, &context, [weak] {
            if (const auto held = weak.lock()) {
                held->flushSoon();
            }
        });
    }
    return relay;
}

// The context of the run with its holders, in their order; the root view on top of it.
QWidget* buildRootView(QWidget* parent, const StartupLocale& locale)
{
    Application& app = application();
    auto* context = new AppContext(qApp);
    app.context = context;
    context->preferences = app.preferences;
    context->clients = app.clients;
    context->window = app.window.get();
    context->tray = app.tray.get();
    context->notifications = app.notifications.get();
    context->clock = &Clock::instance();
    app.connectivity = createSystemConnectivity();
    ConnectivitySource* connectivity = app.connectivity.get();
    auto root = std::make_shared<QPointer<MerovinRootView>>();
    StandardHolderFactories factories;
    std::shared_ptr<CloudClients> clients = app.clients;
    factories.network = [connectivity, clients] {
        return new NetworkProvider(connectivity, networkProbeUrlsFromEnvironment(), nullptr,
                                   NetworkProvider::httpHeadProbe(clients));
    };
    declareStandardHolders(*context, factories, [root]() -> LocalizationProvider* {
        return *root ? (*root)->localizationProvider() : nullptr;
    });
    *root = new MerovinRootView(*context, locale, parent);
    context->passUpdates = makePassUpdateRelay(*context);
    installHarnessWizardHook(*context, *root);
    return *root;
}

void runRootView(const StartupLocale& locale)
{
    QWidget* view = application().view;
    if (!view) {
        return;
    }
    // The window is made while the root view is built.
    if (WindowControl* window = application().window.get()) {
        window->prepareFirstFrame();
    }
    AppL10n::setLocale(locale.locale);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* root = buildViewOrErrorPanel([&](QWidget* parent) { return buildRootView(parent, locale); }, view);
    root->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(root);
    root->setFocus();
}

QCoro::Task<> runStartup(StartupEnvironment& environment)
{
    StartupOutcome outcome = StartupOutcome::rootViewRunning;
    try {
        outcome = co_await runStartupSequence(environment);
    } catch (...) {
        if (isCancellation(std::current_exception())) {
            throw;
        }
        // An unguarded step failed: start-up ends here and the error is reported.
        reportUnhandledError(std::current_exception());
    }
    // The window appears with the root view's first frame; one that stayed off screen because its set-up
    // failed is shown as it is.
    WindowControl* window = application().window.get();
    if (outcome != StartupOutcome::exited && window != nullptr) {
        try {
            window->showFirstFrame();
            if (!window->isVisible()) {
                window->show();
            }
            runAfterNextFrame(application().view, startWarmingMerovinMono);
        } catch (...) {
            // Synchronous: a window that cannot be shown is reported.
            reportUnhandledError(std::current_exception());
        }
    }
}

} // namespace

QLibrary* videoBackEnd()
{
    static const bool loaded = [] {
        auto library = std::make_unique<QLibrary>(QStringLiteral("mpv"), 2);
        if (!library->load()) {
            qCWarning(lcStartup).noquote()
                << "Video back end init failed (camera streaming unavailable):" << library->errorString();
            return false;
        }
        application().video = std::move(library);
        return true;
    }();
    return loaded ? application().video.get() : nullptr;
}

int runApplication(HostServices& host, const std::vector<std::string>& arguments)
{
    if (host.view == nullptr || host.window == nullptr) {
        return 1;
    }
    qCInfo(lcStartupTiming) << "application library entered";
    Application& app = application();

    // The single-instance verdict comes before anything else.
    const SingleInstanceVerdict verdict = SingleInstanceMutex::app().acquire();
    // The fonts and the date formats' locale list load beside the start-up; the first screen finds them ready.
    useMerovinFontByDefault();
    // The desktop sidebar's account tile draws its initial at the first frame of a signed-in start.
    startLoadingMerovinFonts(host.fontQueries, {scaledFontSpec(kAccountAvatarInitialFont, shell::kAvatar / 2)});
    QThreadPool::globalInstance()->start([] { DateFormatter::prepare(); });
    // The icons of the first frames: the window buttons, the shell's strip and sidebar, the members list; and
    // their images: the strip's logo and the sign-in's provider marks, these drawn as the sign-in shows them.
    ensureMerovinResources();
    ensureShellResources();
    startParsingMerovinIcons(
        {MerovinIcon::filled("minimize"), MerovinIcon::filled("crop_square"), MerovinIcon::filled("close"),
         MerovinIcon::filled("menu_open"), MerovinIcon::filled("search"), MerovinIcon::outlined("people"),
         MerovinIcon::outlined("location_on"), MerovinIcon::outlined("badge"), MerovinIcon::outlined("settings"),
         MerovinIcon::filled("add"), MerovinIcon::outlined("insights"), MerovinIcon::outlined("login"),
         MerovinIcon::outlined("campaign"), MerovinIcon::filled("chevron_right")},
        {kMerovinInlineLogo, kLoginGoogleMark, kLoginAppleMark}, loginMarkDrawingsAhead());

    try {
        initializeUiBinding();
    } catch (const std::exception& error) {
        StartupLog::appendToExisting(QStringLiteral("FATAL: UI binding failed: ") + QString::fromUtf8(error.what()));
        throw;
    }
    installCrashHandlers();

    // Held off screen, the window is left to the start-up to show once it has decided that this instance
    // runs and has prepared it; it is made when the root view starts to be built, with the flags the
    // start-up gave it.
    host.window->setAttribute(Qt::WA_DontShowOnScreen, true);
    // Nothing is painted off screen; showing the window turns painting on.
    host.window->setUpdatesEnabled(false);
    // Dark from the first frame, before the root view is built.
    paintPageBackground(*host.window);

    app.view = host.view;
    app.facility = createLocalSocketSingleInstance(QString::fromLatin1(kInstanceName));
    app.display = createDisplayQuery();
    app.window = createWidgetWindowControl(host.window);
    // Shown by the start-up sequence, the window stays off screen until the root view is in it: it does not
    // map and paint an empty frame first.
    app.window->holdUntilFirstFrame();
    app.firebase = createDefaultFirebaseBootstrap(FirebaseApp::instance());
    app.clients = std::make_shared<CloudClients>(FirebaseApp::instance());
    WindowControl* window = app.window.get();
    app.facility->setFocusHandler([window] {
        qCDebug(lcSingleInstance) << "focus request from a later start: raising the window";
        window->focus();
    });

    StartupEnvironment& env = app.environment;
    for (const std::string& argument : arguments) {
        env.arguments.append(QString::fromStdString(argument));
    }
    env.verdict = verdict;
    env.mutex = &SingleInstanceMutex::app();
    env.facility = app.facility.get();
    env.display = app.display.get();
    env.window = window;
    env.firebase = app.firebase.get();
    env.clock = &Clock::instance();
    env.pid = QCoreApplication::applicationPid();
    env.installDirectory = QCoreApplication::applicationDirPath();
    env.openPreferences = []() -> QCoro::Task<std::shared_ptr<Preferences>> {
        auto preferences = co_await PreferencesStore::open();
        application().preferences = preferences;
        co_return preferences;
    };
    app.tray = createSystemTray();
    app.notifications = createDesktopNotifications();
    env.initNotifications = [] { initNotifications(*application().notifications, application().preferences); };
    env.initSystemTray = [] {
        Application& current = application();
        initSystemTray(*current.tray, *current.window, Clock::instance(), [] {
            if (AppContext* context = application().context) {
                if (ReaderHook* reader = context->reader()) {
                    reader->noteWindowRaisedByApp();
                }
            }
        });
    };
    // The library itself loads when a camera view first asks for it (videoBackEnd()), not at start.
    env.startVideoBackEnd = [] {};
    // OpenGL where the display has it; software rendering offscreen and without it.
    CameraVideoView::setPlayerFactory([]() -> std::unique_ptr<VideoPlayer> {
        const bool openGl = openGlVideoAvailable();
        static const bool said = [openGl] {
            qCInfo(lcDoors) << "camera video drawn with" << (openGl ? "OpenGL" : "software rendering");
            return true;
        }();
        (void)said;
        const auto rendering = openGl ? MpvPlayer::Rendering::openGl : MpvPlayer::Rendering::software;
        return MpvPlayer::create(videoBackEnd(), nullptr, rendering);
    });
    installCompactMemberPage();
    env.exitProcess = [](int code) { QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); }); };
    env.runRootView = runRootView;

    // The Qt objects of the run go before the application object does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        Application& current = application();
        TaskScope::application().start([] { return UsbPowerManagementService::restoreOnExit(); });
        delete current.context.data();
        current.clients.reset();
        current.facility.reset();
        current.tray.reset();
        current.notifications.reset();
        current.window.reset();
        waitForMerovinFonts();
        finishParsingMerovinIcons();
    });

    // The sequence runs inside the event loop, so that an exit it decides on reaches the loop.
    QTimer::singleShot(0, qApp,
                       [] { TaskScope::application().start([] { return runStartup(application().environment); }); });
    return 0;
}

} // namespace merovin
