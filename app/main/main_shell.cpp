/*
 * Keeps the page of the current location inside a loading, error or desktop frame, and redraws as
 * the sign-in state, the templates, the doors or the reader change. Each redraw computes a
 * ShellLook, compares it with the one on display and replaces only as much as differs. The
 * constructor draws once; the reader, the template holders and the token timer are wired up after
 * the next frame. Coroutines run in the shell's own scope, which the destructor cancels, except
 * the logout, which has to outlive the shell. During teardown the disposed flag and guarded
 * pointers turn late callbacks into no-ops.
 */
#include "app/main/main_shell.h"
#include "app/design/theme/merovin_palette.h"

#include "app/design/theme/merovin_fonts.h"
#include "app/design/widgets/merovin_display.h"
#include "app/design/widgets/merovin_loader.h"
#include "app/design/widgets/merovin_message_sheets.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/log/log_categories.h"
#include "app/main/reader_screens.h"
#include "app/main/shell_look.h"
#include "app/main/shell_scan_dispatch.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/reader_hook.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/card_reader_provider.h"
#include "app/providers/default_template_gate.h"
#include "app/providers/desktop_active_templates.h"
#include "app/providers/employees_provider.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/locations_provider.h"
#include "app/providers/membership_plans_provider.h"
#include "app/providers/templates_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/screens/desktop/desktop_nav_destinations.h"
#include "app/screens/desktop/merovin_desktop_shell.h"
#include "app/screens/desktop/sidebar_account.h"
#include "app/screens/reader/shell_reader_feedback.h"
#include "app/services/power/power_settings.h"
#include "app/services/templates/active_template_set.h"
#include "app/services/templates/default_template_service.h"
#include "app/services/templates/template_preference_service.h"
#include "app/utils/exception_text.h"
#include "app/widgets/network_notification_banner.h"
#include "app/widgets/reader_status/desktop_reader_status.h"
#include "platform/async/scope_link.h"
#include "platform/json/json.h"
#include "platform/os/after_next_frame.h"
#include "platform/os/window_control.h"
#include "platform/prefs/preferences.h"

#include <QDebug>
#include <QVBoxLayout>

namespace merovin {

namespace {

// 50 rounds with a pause of 100 ms each: a template list that stays empty holds up the default
// template check for 5 seconds of pauses.
constexpr int kDefaultTemplateWaitRounds = 50;
constexpr qint64 kDefaultTemplateWaitMs = 100;
constexpr qint64 kLogoutPauseMs = 300;

// Equal stretches above and below keep the loader and its text in the vertical middle. The
// returned widget has no parent yet, so the caller must place it in a frame.
QWidget* loadingBody(const AppLocalizations& texts)
{
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->addStretch(1);
    column->addWidget(new MerovinLoader(64), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(
        new MerovinText(texts.loadingUserData(), merovinFont(MerovinFontRole::body), QColor(palette::kSecondary)), 0,
        Qt::AlignHCenter);
    column->addStretch(1);
    return body;
}

} // namespace

MainShell::MainShell(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("main-shell"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (context_.window != nullptr) {
        // A blur is passed on at once, but the check after a focus waits for the next frame. The
        // reader is looked up again by then, because it or the shell may have gone in the
        // meantime.
        connect(context_.window, &WindowControl::windowEvent, this, [this](const QString& name) {
            ReaderHook* reader = context_.reader();
            if (name == QLatin1String("focus")) {
                qCDebug(lcShell).noquote() << "Window focused - checking reader connection";
                runAfterNextFrame(this, [this] {
                    if (usable() && context_.reader() != nullptr) {
                        context_.reader()->onWindowFocused();
                    }
                });
            } else if (name == QLatin1String("blur") && reader != nullptr) {
                reader->onWindowBlurred();
            }
        });
    }
    scanDispatch_ = std::make_unique<ShellScanDispatch>(*this, context_);
    ShellScanDispatch* dispatch = scanDispatch_.get();
    // The handler is a public member that the read loop looks up at each read, so replacing it
    // takes effect with the next card. This default holds a plain pointer to the dispatch, which
    // the shell owns.
    cardReadHandler = [dispatch](const QString& payload) { dispatch->handleRead(payload); };
    scope_.start([this] { return initializePowerManagementPreferences(); });
    if (SignInState* user = context_.signIn()) {
        connect(user, &SignInState::changed, this, &MainShell::rebuild);
    }
    // Draws before the first-frame jobs run, so there is something on screen while they start.
    rebuild();
    runAfterNextFrame(this, [this] { runFirstFrameJobs(); });
}

// The order matters: the flag goes up first, because cancelling the scope or stopping the loop may
// call back into the shell. The coroutines in the scope use members of the shell, so they are
// cancelled while those still exist.
MainShell::~MainShell()
{
    disposed_ = true; // nothing it is told while it goes runs
    scope_.cancel();
    tokenTimer_.cancel();
    // Signed out or closing: no read reaches a page any more.
    if (reader_) {
        reader_->stopReadLoop();
    }
}

MainShell* MainShell::of(const QWidget* widget)
{
    // The walk starts at the widget itself, so a shell passed in is its own answer. A null widget,
    // or one outside a shell, gives null.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* shell = qobject_cast<MainShell*>(const_cast<QWidget*>(w))) {
            return shell;
        }
    }
    return nullptr;
}

ShellReaderFeedback* MainShell::readerFeedback() const
{
    return readerFeedback_;
}

DesktopActiveTemplates* MainShell::activeTemplates() const
{
    return activeTemplates_;
}

bool MainShell::usable() const
{
    return !disposed_;
}

// Takes ownership and deletes the previous page immediately, so no pointer to the old page may be
// used after this call. Passing the page already held changes nothing; passing null leaves the
// page area empty.
void MainShell::setPage(QWidget* page)
{
    if (page_ == page) {
        return;
    }
    delete page_.data();
    page_ = page;
    // The counter is part of the look. Without it, a new page at the same location would give an
    // equal look and rebuild() would return without showing it.
    ++pageGeneration_;
    rebuild();
}

void MainShell::navigate(const QString& location)
{
    if (usable() && context_.router != nullptr) {
        context_.router->go(location);
    }
}

QCoro::Task<> MainShell::initializePowerManagementPreferences()
{
    // With neither hook supplied by the context, the platform settings are applied directly and
    // the preferences read below are not consulted here. One hook is enough to take the other
    // path.
    if (!context_.preventSleep && !context_.disableUsbSelectiveSuspend) {
        co_await PowerSettings::applyAtStart();
        co_return;
    }
    try {
        const auto preferences = context_.preferences;
        // The two defaults differ on purpose of effect: with nothing stored, or no preferences at
        // all, system sleep is prevented while USB suspend is left alone.
        const bool preventSystemSleep = preferences ? preferences->getBool("preventSystemSleep").value_or(true) : true;
        const bool preventUsbSleep = preferences ? preferences->getBool("preventUsbSleep").value_or(false) : false;
        if (preventSystemSleep && context_.preventSleep) {
            // Each hook has its own try block, so a failure to block sleep does not keep the USB
            // setting from being applied.
            try {
                context_.preventSleep();
            } catch (...) {
                // Synchronous: a sleep that cannot be blocked is logged.
                qCDebug(lcPower).noquote() << "Error preventing sleep: " + exceptionText(std::current_exception());
            }
        }
        if (preventUsbSleep && context_.disableUsbSelectiveSuspend) {
            try {
                context_.disableUsbSelectiveSuspend();
            } catch (...) {
                // Synchronous: a suspend that cannot be disabled is logged.
                qCDebug(lcUsbPower).noquote()
                    << "Error disabling USB selective suspend: " + exceptionText(std::current_exception());
            }
        }
    } catch (...) {
        // Synchronous: unreadable preferences leave the power settings as they are.
        qCDebug(lcPower).noquote() << "Error initializing power management preferences: " +
                                          exceptionText(std::current_exception());
    }
    co_return;
}

// Connects the shell to the holders that the context offers; an absent reader, template list,
// selection, location or terminal holder just leaves its part out. It is meant to run once, since
// a second run would connect every slot again.
void MainShell::runFirstFrameJobs()
{
    if (!usable()) {
        return;
    }
    // The reader gets its context before the read loop starts below, so the first read already
    // finds it in place.
    if (ReaderHook* reader = context_.reader()) {
        reader->setContext(this);
    }
    SignInState* user = context_.signIn();
    if (user != nullptr && user->signedIn()) {
        // Until this call, rebuild() counts a signed-in user whose load has not started as
        // loading, so the desktop frame does not flash up before the user data.
        user->loadUserDataUnlessStarted();
    }
    if (ReaderHook* reader = context_.reader()) {
        // Remembered so that the destructor stops the loop of this very reader, whatever the
        // context holds by then.
        reader_ = reader;
        QPointer<MainShell> self(this);
        reader->startReadLoop([self](const QString& payload, const std::optional<QString>&) {
            if (self && self->usable() && self->cardReadHandler) {
                self->cardReadHandler(payload);
            }
        });
        connect(reader, &ReaderHook::changed, this, &MainShell::rebuild);
        readerFeedback_ = new ShellReaderFeedback(readerProviderOf(&context_), this, context_.clock);
    }
    TemplatesProvider* templates = context_.templates();
    GlobalTemplateProvider* selection = context_.templateSelection();
    DesktopActiveTemplates::Operations operations;
    // The keeper of the active set may ask for the list after the provider has gone; the guarded
    // pointer then yields an empty list.
    QPointer<TemplatesProvider> list(templates);
    operations.templates = [list] { return list ? list->templates() : TemplateList(); };
    operations.save = [](QStringList ids) { return ActiveTemplateSet::save(std::move(ids)); };
    operations.saveDefault = [](TemplateRecord record) {
        return DefaultTemplateService::setDefaultTemplate(std::move(record));
    };
    activeTemplates_ = new DesktopActiveTemplates(selection, &ActiveTemplateSet::saved(), std::move(operations), this);
    if (templates != nullptr) {
        // Qt calls slots in the order they were connected, so the active set is brought up to date
        // before the frame is redrawn. The selection below is connected in the same order.
        connect(templates, &TemplatesProvider::changed, this, &MainShell::syncActiveTemplateSet);
        connect(templates, &TemplatesProvider::changed, this, &MainShell::rebuild);
    }
    if (selection != nullptr) {
        connect(selection, &GlobalTemplateProvider::changed, this, &MainShell::syncActiveTemplateSet);
        connect(selection, &GlobalTemplateProvider::changed, this, &MainShell::rebuild);
    }
    if (auto* locations = context_.holderAs<LocationsProvider>(QStringLiteral("LocationsProvider"))) {
        connect(locations, &LocationsProvider::changed, this, &MainShell::onDoorsMayHaveChanged);
    }
    if (auto* terminals = context_.holderAs<TerminalsProvider>(QStringLiteral("TerminalsProvider"))) {
        connect(terminals, &TerminalsProvider::changed, this, &MainShell::onDoorsMayHaveChanged);
    }
    connect(&ActiveTemplateSet::saved(), &SavedTemplateSetNotifier::changed, this, &MainShell::syncActiveTemplateSet);
    connect(&TemplatePreferenceService::defaultTemplateIdNotifier(), &DefaultTemplateIdNotifier::changed, this,
            &MainShell::onDefaultTemplateIdChanged);
    // Started after the connections above, so that changes the load makes to the holders reach the
    // slots.
    scope_.start([this] { return loadDefaultTemplate(); });
    startAuthHealthCheck();
}

void MainShell::syncActiveTemplateSet()
{
    if (usable() && activeTemplates_) {
        activeTemplates_->sync();
    }
}

void MainShell::onDefaultTemplateIdChanged()
{
    if (usable() && activeTemplates_) {
        // Takes the id from the notifier at the time of the call, so the keeper is given the
        // current default.
        activeTemplates_->defaultTemplateChanged(TemplatePreferenceService::defaultTemplateIdNotifier().value());
    }
}

// Brings up the active set first, then selects the default template. Only a default that turns out
// to have vanished leads to the template picker; any other outcome leaves the location alone.
QCoro::Task<> MainShell::loadDefaultTemplate()
{
    try {
        co_await ActiveTemplateSet::initialize();
        // Looked up only after the wait above and held by guarded pointers, because the holders
        // can go while the coroutine is suspended.
        QPointer<TemplatesProvider> templates(context_.templates());
        QPointer<GlobalTemplateProvider> selection(context_.templateSelection());
        if (!templates || !selection) {
            co_return;
        }
        Clock& clock = context_.clock != nullptr ? *context_.clock : Clock::instance();
        // The default still exists unless the account's loaded templates lack it.
        TemplateExists inLoadedTemplates = [templates, &clock](QString id) -> QCoro::Task<bool> {
            // Waits for the list to fill, checking before each pause. If it fills during the third
            // pause, rounds 0, 1 and 2 sleep and round 3 breaks out, after 300 ms.
            for (int round = 0; round < kDefaultTemplateWaitRounds; ++round) {
                if (!templates) {
                    // With the provider gone there is nothing to check against, so the default
                    // counts as existing instead of being reported as vanished.
                    co_return true;
                }
                if (!templates->templates().empty()) {
                    break;
                }
                co_await clock.sleep(kDefaultTemplateWaitMs);
            }
            if (!templates) {
                co_return true;
            }
            const TemplateList& list = templates->templates();
            // A list still empty after all the rounds also counts as existing: it may just not
            // have loaded. Only a filled list without the id answers false.
            co_return list.empty() || templateWithId(list, id) != nullptr;
        };
        QCoro::Task<DefaultTemplateOutcome> selecting = selectDefaultTemplate(selection, inLoadedTemplates, false);
        const DefaultTemplateOutcome outcome = co_await std::move(selecting);
        if (outcome == DefaultTemplateOutcome::vanished) {
            navigate(QStringLiteral("/template-picker"));
        }
    } catch (const std::exception&) {
        qCDebug(lcShell).noquote() << "Error loading default template: " + exceptionText(std::current_exception());
    }
}

void MainShell::startAuthHealthCheck()
{
    // Cancelling first means that a second call replaces the timer instead of adding another.
    tokenTimer_.cancel();
    Clock& clock = context_.clock != nullptr ? *context_.clock : Clock::instance();
    tokenTimer_ = clock.repeating(kTokenRefreshMs, [this] {
        // The user is looked up at each tick, so ticks that fall while nobody is signed in do
        // nothing and the timer can keep running.
        SignInState* user = context_.signIn();
        if (!usable() || user == nullptr || !user->signedIn()) {
            return;
        }
        scope_.start([user]() -> QCoro::Task<> {
            try {
                co_await user->refreshIdToken();
                qCDebug(lcAuth).noquote() << "Token refreshed proactively";
            } catch (const std::exception&) {
                // A failed refresh is only logged. The timer is untouched, so the next tick tries
                // again.
                qCDebug(lcAuth).noquote()
                    << "Proactive token refresh failed: " + exceptionText(std::current_exception());
            }
        });
    });
}

// Clears the account's data from the holders, pauses, signs out and goes to the login page, with
// the progress sheet open until the sign-out has finished or failed. A null widget or a shell
// being torn down makes it return without signing out.
QCoro::Task<> MainShell::safeLogout(QWidget* context)
{
    if (context == nullptr || !usable()) {
        co_return;
    }
    // Signing out leaves the shell: it runs in the application's scope, the caller only waits for it.
    auto logout = [shell = QPointer<MainShell>(this), app = QPointer<AppContext>(&context_),
                   where = QPointer<QWidget>(context)]() -> QCoro::Task<> {
        const auto texts = lookupAppLocalizations(AppL10n::locale());
        auto closer = std::make_shared<MerovinSheetCloser>();
        showMerovinProgressSheet(where, closer.get(), texts->loggingOut());
        try {
            // The holders are emptied before the sign-out so that the next account does not start
            // with this one's templates, plans, employees or selection. If the widget or shell has
            // gone, only this clearing is skipped; the sign-out below still runs.
            if (where && shell && shell->usable() && app) {
                if (TemplatesProvider* templates = app->templates()) {
                    templates->clear();
                }
                if (MembershipPlansProvider* plans = app->membershipPlans()) {
                    plans->clear();
                }
                if (auto* employees = app->holderAs<EmployeesProvider>(QStringLiteral("EmployeesProvider"))) {
                    employees->clear();
                }
                if (GlobalTemplateProvider* selection = app->templateSelection()) {
                    selection->clearSelection();
                }
                if (SignInState* user = app->signIn()) {
                    user->clear();
                }
            }
            Clock& clock = app && app->clock != nullptr ? *app->clock : Clock::instance();
            co_await clock.sleep(kLogoutPauseMs);
            // Context and user are asked for again after the pause, as either may have gone while
            // it lasted.
            if (SignInState* user = app ? app->signIn() : nullptr) {
                co_await user->signOut();
            }
            closer->close();
            // If the sign-out itself has already taken the shell away, the guarded pointers are
            // null and the router is not moved a second time.
            if (where && shell && app && app->router != nullptr) {
                app->router->go(QStringLiteral("/login"));
            }
        } catch (...) {
            closer->close();
            // A cancellation is not a failed logout: the sheet is closed and the exception passed
            // on, so the scope sees it and no error toast appears.
            if (isCancellation(std::current_exception())) {
                throw;
            }
            const QString error = exceptionText(std::current_exception());
            qCDebug(lcShell).noquote() << "Error during logout: " + error;
            if (where && shell && shell->usable()) {
                MerovinToastOptions options;
                options.tone = MerovinToastTone::error;
                showMerovinToast(where, texts->failedToLogOut(error), options);
            }
        }
    };
    QCoro::Task<> leaving = TaskScope::application().run(std::move(logout));
    co_await std::move(leaving);
}

void MainShell::onDoorsMayHaveChanged()
{
    // Compares with the answer last drawn, so a change of locations or terminals that leaves it
    // the same costs no rebuild. While the loading or error frame is up, doorsShown_ keeps its old
    // value; a rebuild may then run, but it stops at the equal look.
    const bool doors = context_.hasDoorsOrCameras ? context_.hasDoorsOrCameras() : false;
    if (doors != doorsShown_) {
        rebuild();
    }
}

// Fills `data` for the widgets and `look` for the comparison from the same values. Whatever is
// drawn from `data` must be reflected in `look` too, or a change of it alone will not cause a
// redraw.
void MainShell::describeDesktop(const AppLocalizations& texts, SignInState* user, MerovinDesktopShellData& data,
                                ShellLook& look)
{
    DesktopNavUser navUser;
    if (user != nullptr) {
        navUser.hasPermission = [user](const QString& permission) { return user->hasMembershipPermission(permission); };
        navUser.employeeSession = user->sessionKind() == SessionKind::employee;
    }
    std::optional<QString> templateType;
    if (GlobalTemplateProvider* selection = context_.templateSelection()) {
        const auto& stored = selection->selectedTemplateData();
        const TemplatesProvider* templates = context_.templates();
        templateType = desktopNavTemplate(selection->selectedTemplateId(), stored ? &*stored : nullptr,
                                          templates != nullptr ? templates->templates() : TemplateList());
    }
    const bool doors = context_.hasDoorsOrCameras ? context_.hasDoorsOrCameras() : false;
    doorsShown_ = doors;
    data.destinations = buildDesktopDestinations(texts, doors, templateType, navUser);
    look.location = context_.router != nullptr ? context_.router->location() : QStringLiteral("/");
    // The index counts within the destinations just built, so the two have to be computed and
    // handed to the frame together.
    data.selectedDestination = selectedDestinationIndex(data.destinations, look.location);
    look.destinations = shellLookEntries(data.destinations);
    look.selected = data.selectedDestination;
    look.parent = desktopParentRoute(look.location, data.destinations);
    data.collapsed = !sidebarExpanded_;
    look.collapsed = data.collapsed;

    SidebarUserData sidebarUser;
    std::optional<QString> authName;
    std::optional<QString> authEmail;
    if (user != nullptr) {
        sidebarUser.userDocument = user->userDocument();
        sidebarUser.collaboratorSession = user->sessionKind() == SessionKind::collaborator;
        sidebarUser.actingAccountId = user->effectiveAccountId();
        sidebarUser.accountName = user->accountName();
        // Name and email of the sign-in are offered only while signed in; otherwise the profile is
        // made from the user data and the account text alone.
        if (user->signedIn()) {
            authName = user->displayName();
            authEmail = user->email();
        }
    }
    data.account = sidebarProfile(sidebarUser, authName, authEmail, texts.account());
    // The photo is read only from a document that is a JSON object. Without one, or without the
    // field, the profile's own value stays.
    if (sidebarUser.userDocument && sidebarUser.userDocument->is_object()) {
        if (auto photo = jsonString(*sidebarUser.userDocument, "photoURL")) {
            data.account.photoUrl = QString::fromStdString(*photo);
        }
    }
    data.account.initial = sidebarAccountInitial(data.account.name);
    // Copied after the photo and the initial are set, so that a change of either makes the looks
    // differ.
    look.account = data.account;
    const CardReaderProvider* readerState = readerProviderOf(&context_);
    look.configIssue = readerState ? readerState->configIssue() : std::nullopt;
}

std::function<void()> MainShell::backToParent()
{
    QPointer<MainShell> self(this);
    // The parent is copied from the look on display, so shownLook_ must be updated before this is
    // called. The callback keeps that route even if the look changes later.
    const std::optional<QString> parent = shownLook_.parent;
    return [self, parent] {
        if (!self || !parent) {
            return;
        }
        Router* router = self->context_.router;
        // For these parents the router's current extra is sent along, so that it is not lost on
        // the way back. Other parents are reached by location alone.
        if (desktopBackKeepsExtra(*parent) && self->usable() && router != nullptr) {
            router->go(*parent, router->extra());
            return;
        }
        self->navigate(*parent);
    };
}

// Wraps from the inside out: the page, the network banner, the back scope and the reader
// configuration notice. It reads shownLook_, which therefore has to hold the new look already.
QWidget* MainShell::pageContent(const std::function<void()>& back)
{
    QWidget* pageHolder = page_ ? page_.data() : new QWidget();
    auto* banner = new NetworkNotificationBanner(context_.network(), pageHolder);
    // rebuild() hides the page before moving it, and Qt keeps a hidden widget hidden in its new
    // parent until it is shown.
    pageHolder->show();
    auto* backScope = new MerovinBackScope(banner);
    backScope->setParentRoute(shownLook_.parent, shownLook_.parent ? back : std::function<void()>{});
    return new DesktopReaderConfigNotice(shownLook_.configIssue, backScope);
}

// Safe to call on any change, as an equal look ends it early. Otherwise it tries the smallest
// update first: the sidebar alone, then the page area alone, then a whole new frame.
void MainShell::rebuild()
{
    if (disposed_) {
        return;
    }
    const AppLocale locale = AppL10n::locale();
    const auto texts = lookupAppLocalizations(locale);
    SignInState* user = context_.signIn();
    // A signed-in user whose load has not begun counts as loading; with nobody signed in and no
    // load running, the result is false. Loading is tested before the error, so a retry shows the
    // loader in place of the old message.
    const bool loading = user != nullptr && (user->isLoading() || (!user->hasStartedLoading() && user->signedIn()));
    ShellLook look;
    look.locale = locale;
    look.pageGeneration = pageGeneration_;
    if (loading) {
        look.kind = ShellLook::Kind::loading;
    } else if (user != nullptr && user->loadError()) {
        look.kind = ShellLook::Kind::error;
        look.error = *user->loadError();
    } else {
        look.kind = ShellLook::Kind::desktop;
    }
    MerovinDesktopShellData data;
    if (look.kind == ShellLook::Kind::desktop) {
        describeDesktop(*texts, user, data, look);
    }
    // The content check matters on the first call: the untouched shownLook_ might equal the new
    // look although nothing has been drawn yet.
    if (content_ && shownLook_ == look) {
        return; // the frame there shows the same
    }
    // frame_ is set only for the desktop frame, so the loading and error frames skip both partial
    // updates. Here the page is not moved or rewrapped.
    if (frame_ && content_ == frame_ && onlySidebarDiffers(shownLook_, look)) {
        shownLook_ = std::move(look);
        frame_->showSidebar(std::move(data.destinations), data.selectedDestination, std::move(data.account));
        return;
    }
    if (frame_ && content_ == frame_ && onlyPageDiffers(shownLook_, look)) {
        // The first page after a frame made without one, or another at the same place: only the page area
        // changes.
        shownLook_ = std::move(look);
        // The look is stored just above because backToParent() and pageContent() both read the
        // parent route from it.
        frame_->showContent(pageContent(backToParent()));
        return;
    }
    shownLook_ = std::move(look);

    // The page survives the rebuild: take it out of the old frame first.
    if (page_) {
        page_->setParent(this);
        page_->hide();
    }
    // Qt takes a deleted widget out of its layout, so the layout holds a single content again
    // after the addWidget() at the end.
    delete content_.data();
    frame_ = nullptr;

    QWidget* content = nullptr;
    if (shownLook_.kind == ShellLook::Kind::loading) {
        content = new MerovinDesktopFrame(loadingBody(*texts));
        content->setObjectName(QStringLiteral("desktop-loading-user-data"));
    } else if (shownLook_.kind == ShellLook::Kind::error) {
        QPointer<MainShell> self(this);
        auto* error = new MerovinErrorState(texts->errorLoadingUserData(shownLook_.error), [self] {
            if (self && self->usable() && self->context_.signIn() != nullptr) {
                // Uses the unconditional load: the failed one has already been started, so the
                // variant used at the first frame would not try again.
                self->context_.signIn()->loadUserData();
            }
        });
        content = new MerovinDesktopFrame(error);
        content->setObjectName(QStringLiteral("desktop-user-data-error"));
    } else {
        QPointer<MainShell> self(this);
        data.navigate = [self](const QString& target) {
            if (self) {
                self->navigate(target);
            }
        };
        data.back = backToParent();
        data.toggle = [self] {
            if (self && self->usable()) {
                self->sidebarExpanded_ = !self->sidebarExpanded_;
                // The toggle is called from inside the frame that rebuild() may delete, so the
                // rebuild waits until the event loop has finished with the call. The flag flips at
                // once: two quick toggles go from expanded to collapsed and back, and both queued
                // rebuilds then find an equal look.
                QMetaObject::invokeMethod(
                    self,
                    [self] {
                        if (self) {
                            self->rebuild();
                        }
                    },
                    Qt::QueuedConnection);
            }
        };
        // Built before `data` is moved into the shell below, and with the same back callback as
        // the frame.
        data.content = pageContent(data.back);
        CardReaderProvider* readerState = readerProviderOf(&context_);
        data.readerStatus = [readerState, self](bool collapsed) -> QWidget* {
            return new DesktopReaderSidebarStatus(readerState, collapsed, [self] {
                if (self) {
                    self->navigate(QStringLiteral("/settings/card-reader"));
                }
            });
        };
        auto* frame = new MerovinDesktopShell(std::move(data));
        frame_ = frame;
        content = frame;
    }
    content_ = content;
    layout_->addWidget(content);
}

} // namespace merovin
