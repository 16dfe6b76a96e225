/*
 * Runs the settings screen, the account pages and the sidebar's account subtitle against the
 * accounts and services of a test sandbox. A test signs in, fills SettingsScreenServices with
 * lambdas over its own locals, shows the screen through the fixture and then reads back rows,
 * texts, colours, focus or scroll position. Changes arrive asynchronously: waitFor() waits for a
 * condition, and drainEvents() lets pending layout and deletions finish before widgets are
 * compared. The lambdas refer to the test's locals, so those must live as long as the screen may
 * call them.
 */
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_overlay_layer.h"
#include "app/design/widgets/merovin_settings_tile.h"
#include "app/design/widgets/merovin_sheet_route.h"
#include "app/design/widgets/merovin_text.h"
#include "app/models/member_record.h"
#include "app/navigation/hooks/reader_hook.h"
#include "app/navigation/hooks/user_data_sign_in_state.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/social_connections.h"
#include "app/screens/account/account_settings_screen.h"
#include "app/screens/account/desktop_account_page.h"
#include "app/screens/desktop/sidebar_account.h"
#include "app/screens/settings/settings_screen.h"
#include "app/services/auth/acting_account.h"
#include "app/services/integrations/meta_connection_service.h"
#include "app/services/update/update_service.h"
#include "app/widgets/account/account_switcher_sheet.h"
#include "platform/async/completion.h"
#include "platform/async/detach.h"
#include "platform/async/task_scope.h"
#include "tests/support/account_sandbox.h"
#include "tests/support/scoped_window.h"
#include "tests/support/tab_focus.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace merovin {
namespace {

using test::runTask;

using R = SettingsRowId;
using S = SettingsSectionId;

// Gives the rows of a section in the order the screen lays them out. A section that isn't laid out
// gives an empty list, the same as one without rows, and hasSection() builds on that.
QList<R> rowsOf(const SettingsScreen& screen, S section)
{
    for (const SettingsSectionSpec& spec : screen.layoutShown()) {
        if (spec.id == section) {
            return spec.rows;
        }
    }
    return {};
}

bool hasSection(const SettingsScreen& screen, S section)
{
    return !rowsOf(screen, section).isEmpty();
}

// A reader whose state the test sets; change() notifies like the real holder.
class StubReader final : public ReaderHook {
public:
    bool connected = false;
    QString name;
    std::optional<QString> warning;

    // Setting the fields tells nobody, so a test sets them first and calls this last. The screen
    // then reads the new state through the lambdas in its services, which look at the same fields.
    void change() { emit changed(); }
    void setContext(QWidget*) override {}
    void startReadLoop(CardReadCallback) override {}
    bool isConnected() const override { return connected; }
    void noteWindowRaisedByApp() override {}
    void onWindowFocused() override {}
    void onWindowBlurred() override {}
};

// Searches the whole subtree and takes hidden texts too, since findChildren() doesn't look at
// visibility.
QStringList textsIn(const QWidget* widget)
{
    QStringList texts;
    for (const MerovinText* text : widget->findChildren<MerovinText*>()) {
        texts.append(text->text());
    }
    return texts;
}

// Matches the whole text exactly and returns the first hit, or null if no text equals it. Tests
// use the null result to show that a text has gone.
const MerovinText* textNamed(const QWidget* widget, const QString& shown)
{
    for (const MerovinText* text : widget->findChildren<MerovinText*>()) {
        if (text->text() == shown) {
            return text;
        }
    }
    return nullptr;
}

// Reads the colour as painted, not a property: the dot is rendered to an image and its middle
// pixel taken. A row without a dot gives an invalid colour, which equals none of the expected
// ones.
QColor dotColor(QWidget* row)
{
    QWidget* dot = row->findChild<QWidget*>(QStringLiteral("merovin-status-dot"));
    if (!dot) {
        return {};
    }
    const QImage image = dot->grab().toImage();
    // The centre is computed from the image's own size, so it stays the centre when the screen's
    // scale makes the image larger than the widget.
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// An update service over the sandbox's manifest (9.9.0) for a program of `running`.
SettingsScreenServices withUpdates(SettingsScreenServices services, const QUrl& manifest, const QString& folder,
                                   const QString& running)
{
    // No startDetached or exitProcess is set here, so the tests built on this helper end the
    // update before the install step: one deletes the page during the check, the other cancels the
    // sheet.
    UpdateEnvironment env;
    env.runningVersion = [running]() -> QCoro::Task<std::optional<QString>> { co_return running; };
    env.isStoreBuild = [] { return false; };
    env.temporaryFolder = [folder] { return folder; };
    services.isStoreBuild = [] { return false; };
    // Captures manifest and env by value, so each call can build a fresh service after this
    // function has returned. The folder is held as a path alone; the caller's QTemporaryDir has to
    // stay alive for it to exist.
    services.makeUpdateService = [manifest, env] { return std::make_unique<UpdateService>(manifest, env); };
    return services;
}

class SettingsScreenTest : public test::AccountSandbox {
protected:
    // The screen in a shown window inside the desktop scope.
    SettingsScreen* show(SettingsScreenServices services, QSize size = {1100, 1400})
    {
        auto* screen = new SettingsScreen(std::move(services));
        window_ = test::showInDesktopScope(screen, size);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns the screen. The rows depend on the loaded settings, so callers get the screen
        // after that point.
        EXPECT_TRUE(waitFor([&] { return screen->settingsLoaded(); }));
        test::drainEvents();
        return screen;
    }
    void TearDown() override
    {
        // The window goes before the sandbox is torn down, so no screen is still alive while the
        // base class takes its services apart.
        window_.reset();
        test::AccountSandbox::TearDown();
    }

    std::unique_ptr<QWidget> window_;
};

TEST_F(SettingsScreenTest, AnOwnerSeesEveryOwnerRowAndSwitchingToATeamAccountActsAsCollaborator)
{
    UserDataProvider provider(clients_);
    GlobalTemplateProvider selection;
    signIn(provider, "member@seed.merovin.test", "member-pass-1");
    ASSERT_FALSE(provider.isCollaborator());
    // The person's own account comes first, then the team account that can be acted in.
    EXPECT_EQ(provider.switchableAccountIds(), (QStringList{"seed-member", "seed-owner"}));
    QStringList locations;
    SettingsScreenServices services;
    services.switching.provider = &provider;
    services.switching.selection = &selection;
    services.switching.navigate = [&](const QString& location) { locations.append(location); };
    SettingsScreen* screen = show(services);

    EXPECT_EQ(rowsOf(*screen, S::account), (QList<R>{R::account, R::accountSwitcher}));
    EXPECT_EQ(rowsOf(*screen, S::business), (QList<R>{R::locations, R::companies, R::teamMembers, R::terminals}));
    EXPECT_EQ(rowsOf(*screen, S::billing), (QList<R>{R::invoices}));
    auto* switcher = screen->findChild<AccountSwitcherRow*>(QStringLiteral("account-switcher-row"));
    ASSERT_NE(switcher, nullptr);
    EXPECT_TRUE(switcher->isShown());
    auto* account = screen->findChild<QWidget*>(QStringLiteral("settings-account"));
    ASSERT_NE(account, nullptr);
    renderTo(*window_, QStringLiteral("settings_owner.png"));

    // The switcher sheet lists both accounts; choosing the team account switches.
    QTest::mouseClick(switcher, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return window_->findChild<AccountSwitcherSheet*>() != nullptr; }));
    test::drainEvents();
    renderTo(*window_, QStringLiteral("settings_account_switcher.png"));
    auto* option = window_->findChild<QWidget*>(QStringLiteral("account-option-seed-owner"));
    ASSERT_NE(option, nullptr);
    QTest::mouseClick(option, Qt::LeftButton);
    // Navigation and the provider's change of account are waited for separately, since neither
    // implies that the other has finished. Acting as collaborator is checked once the provider has
    // settled.
    ASSERT_TRUE(waitFor([&] { return locations.contains(QStringLiteral("/template-picker")); }));
    ASSERT_TRUE(waitFor([&] { return provider.isSettled() && provider.isCollaborator(); }));
    EXPECT_EQ(provider.actingAccountId(), QStringLiteral("seed-owner"));
    // The stored choice is keyed by the person signed in (seed-member), and its value is the
    // account acted in (seed-owner).
    EXPECT_EQ(preferences_->getString(ActingAccount::key(QStringLiteral("seed-member"))), QStringLiteral("seed-owner"));
    EXPECT_EQ(ActingAccount::headerAccountId, QStringLiteral("seed-owner"));

    // A collaborator without permissions: no companies, team members or billing.
    ASSERT_TRUE(waitFor([&] { return !hasSection(*screen, S::billing); }));
    EXPECT_EQ(rowsOf(*screen, S::business), (QList<R>{R::locations, R::terminals}));
    EXPECT_EQ(rowsOf(*screen, S::account), (QList<R>{R::account, R::accountSwitcher}));
    renderTo(*window_, QStringLiteral("settings_collaborator.png"));

    // Choosing the account already acted in changes nothing.
    locations.clear();
    // At this point the session acts in seed-owner, so opening seed-member leads back to the
    // person's own account. The list was cleared just before, so the single location expected
    // below comes from this call, and the stored choice changes from seed-owner to seed-member.
    runTask(openAccount(services.switching, QStringLiteral("seed-member")));
    ASSERT_TRUE(waitFor([&] { return provider.isSettled() && !provider.isCollaborator(); }));
    EXPECT_EQ(locations, (QStringList{"/template-picker"}));
    EXPECT_EQ(preferences_->getString(ActingAccount::key(QStringLiteral("seed-member"))),
              QStringLiteral("seed-member"));
}

// The sidebar's subtitle of a collaborator names the account acted in, never the person's own e-mail.
TEST_F(SettingsScreenTest, ACollaboratorsAccountNameIsTheActingAccounts)
{
    auto* provider = new UserDataProvider(clients_);
    UserDataSignInState state(provider, &FirebaseApp::instance().auth(), &FirebaseApp::instance().firestore());
    signIn(*provider, "member@seed.merovin.test", "member-pass-1");
    EXPECT_EQ(state.accountName(), QStringLiteral("Mia Studio"));
    GlobalTemplateProvider selection;
    AccountSwitchContext switching;
    switching.provider = provider;
    switching.selection = &selection;
    switching.navigate = [](const QString&) {};
    runTask(openAccount(switching, QStringLiteral("seed-owner")));
    ASSERT_TRUE(waitFor([&] { return provider->isSettled() && provider->isCollaborator(); }));
    const QString acting = provider->accountName(QStringLiteral("seed-owner"));
    // Rules out the bare id as the name. Without this, the comparisons below would also pass if
    // the provider had no readable name and gave the id on both sides.
    EXPECT_NE(acting, QStringLiteral("seed-owner"));
    EXPECT_EQ(state.accountName(), acting);

    SidebarUserData user;
    user.userDocument = state.userDocument();
    user.collaboratorSession = state.sessionKind() == SessionKind::collaborator;
    user.actingAccountId = state.effectiveAccountId();
    user.accountName = state.accountName();
    // The person's own display name and e-mail are passed in as well, so the subtitle has to be
    // chosen from the account name in a collaborator session and not for lack of anything else.
    const DesktopSidebarAccount profile = sidebarProfile(user, state.displayName(), state.email(), texts_->account());
    EXPECT_EQ(profile.subtitle, acting);
}

TEST_F(SettingsScreenTest, AnEmployeeSessionShowsCompaniesButNoTeamMembersBillingOrSwitcher)
{
    // The sign-in below needs the code from the mail the sandbox has caught, and an external
    // sandbox offers no outbox to read it from.
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "reads the sandbox's outbox";
    }
    UserDataProvider provider(clients_);
    const QString email = QStringLiteral("staff@seed.merovin.test");
    // The order is fixed: sending the login link produces the mail whose code the next line reads
    // and signs in with.
    runTask(AuthService::sendDesktopLoginLink(clients_, email, std::nullopt, std::nullopt));
    runTask(AuthService::signInWithEmailCode(clients_, mailedCode(email), email));
    ASSERT_TRUE(waitFor([&] { return provider.isSettled() && provider.isEmployee(); }));
    SettingsScreenServices services;
    services.switching.provider = &provider;
    SettingsScreen* screen = show(services);
    EXPECT_EQ(rowsOf(*screen, S::account), (QList<R>{R::account}));
    // Differs from the owner's list by the missing teamMembers alone; companies stays, unlike for
    // the collaborator without permissions.
    EXPECT_EQ(rowsOf(*screen, S::business), (QList<R>{R::locations, R::companies, R::terminals}));
    EXPECT_FALSE(hasSection(*screen, S::billing));
}

// Settings left scrolled down to open a page opens again where it was left.
TEST_F(SettingsScreenTest, TheSettingsPageComesBackAtTheScrollPositionItWasLeftAt)
{
    UserDataProvider provider(clients_);
    GlobalTemplateProvider selection;
    signIn(provider, "member@seed.merovin.test", "member-pass-1");
    // Lives outside the screen. Both screens below get lambdas over this one variable, which is
    // how the position passes from the first to the second.
    int kept = 0;
    SettingsScreenServices services;
    services.switching.provider = &provider;
    services.switching.selection = &selection;
    services.savedScroll = [&] { return kept; };
    services.saveScroll = [&](int value) { kept = value; };
    const auto barOf = [](SettingsScreen* screen) {
        return screen->page()->findChild<QScrollArea*>()->verticalScrollBar();
    };
    SettingsScreen* screen = show(services, {1100, 500});
    QScrollBar* bar = barOf(screen);
    // More than 200 leaves room for the position set below: 40 short of the end is then over 160
    // from the top, so it can't be mistaken for either end.
    ASSERT_TRUE(waitFor([&] { return bar->maximum() > 200; })) << "the page is taller than the window";
    EXPECT_EQ(bar->value(), 0) << "the first visit starts at the top";
    bar->setValue(bar->maximum() - 40);
    const int left = bar->value();
    // Deletes the first screen, so screen and bar dangle until they are assigned again below. The
    // position must have reached kept by the time the window is gone.
    window_.reset();

    screen = show(services, {1100, 500});
    bar = barOf(screen);
    ASSERT_TRUE(waitFor([&] { return bar->value() == left; })) << bar->value() << " instead of " << left;
    // Further rounds of events give late rows the chance to move the page. Reaching the position
    // once isn't enough; it has to hold.
    test::drainEvents(3);
    EXPECT_EQ(bar->value(), left) << "the rows arriving later move it no more";
}

TEST_F(SettingsScreenTest, TheUpdateSheetDownloadsVerifiesAndHandsOff)
{
    UserDataProvider provider(clients_);
    signIn(provider, "owner@seed.merovin.test", "owner-pass-1");
    QTemporaryDir temp;
    QString started;
    QStringList startedArguments;
    std::optional<int> exitCode;
    UpdateEnvironment env;
    env.runningVersion = []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.0.0"); };
    env.isStoreBuild = [] { return false; };
    env.temporaryFolder = [&temp] { return temp.path(); };
    // Records the call and reports success, so the update goes on as if the installer had started
    // while no program is run.
    env.startDetached = [&](const QString& program, const QStringList& arguments) {
        started = program;
        startedArguments = arguments;
        return true;
    };
    // Records the code and returns, where a real exit would end the test process. The update code
    // therefore runs on past this call, and the busy flag can be seen to clear at the end.
    env.exitProcess = [&](int code) { exitCode = code; };
    SettingsScreenServices services;
    services.switching.provider = &provider;
    services.isStoreBuild = [] { return false; };
    const QUrl manifest(sandbox_->serviceUrl(test::BackendService::api) + QStringLiteral("/desktop/version"));
    services.makeUpdateService = [manifest, env] { return std::make_unique<UpdateService>(manifest, env); };
    SettingsScreen* screen = show(services);

    // Two calls in a row without an event loop turn between them, so the second meets the first
    // still under way.
    detach(screen->checkAndInstallUpdate(), screen);
    detach(screen->checkAndInstallUpdate(), screen); // a second press while busy starts nothing
    ASSERT_TRUE(waitFor([&] { return window_->findChild<QWidget*>(QStringLiteral("update-available-sheet")); }));
    EXPECT_TRUE(screen->updateBusy());
    test::drainEvents();
    auto* notes = window_->findChild<QWidget*>(QStringLiteral("update-release-notes"));
    EXPECT_NE(notes, nullptr);
    renderTo(*window_, QStringLiteral("settings_update_available.png"));
    auto* install = window_->findChild<QWidget*>(QStringLiteral("update-download-and-install"));
    ASSERT_NE(install, nullptr);
    QTest::mouseClick(install, Qt::LeftButton);
    // The exit comes after the download, the check and the start of the installer, so waiting for
    // the exit code covers the whole chain. The message on failure shows how far it got.
    ASSERT_TRUE(waitFor([&] { return exitCode.has_value(); }))
        << static_cast<int>(screen->lastUpdateOutcome()) << " " << started.toStdString();
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(started.endsWith(QStringLiteral("MerovinSetup-9.9.0.exe"))) << started.toStdString();
    EXPECT_EQ(startedArguments, (QStringList{"/SILENT", "/NORESTART", "/CLOSEAPPLICATIONS", "/RESTARTAPPLICATIONS"}));
    QFile file(started);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Fetches the manifest again to get the published SHA-256 and compares it with the hash of the
    // file that was really handed to the installer start, not with a value the update service
    // reports.
    const Json served = parseJson(runTask(HttpClient().get(manifest)).body).value_or(Json::object());
    EXPECT_EQ(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString(),
              served.value("sha256", ""));
    ASSERT_TRUE(waitFor([&] { return !screen->updateBusy(); }));
    EXPECT_EQ(screen->lastUpdateOutcome(), SettingsScreen::UpdateOutcome::installerStarted);
}

// The page going while the check waits for its answer ends the request and takes the check's sheet down.
TEST_F(SettingsScreenTest, ThePageGoingDuringTheUpdateCheckEndsTheRequestAndClosesItsSheet)
{
    // Accepts connections and never answers, which keeps the update check waiting for as long as
    // the test likes. listen() without a port lets the system pick a free one, and the manifest's
    // address is built from it.
    QTcpServer stalled;
    ASSERT_TRUE(stalled.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    QObject::connect(&stalled, &QTcpServer::newConnection, [&] {
        // Takes each pending connection, as one signal may stand for several. The sockets are
        // children of the server, so the pointers in held stay valid while it lives.
        while (QTcpSocket* socket = stalled.nextPendingConnection()) {
            held.append(socket); // read nothing, answer nothing
        }
    });
    QTemporaryDir temp;
    const QUrl manifest(QStringLiteral("http://127.0.0.1:%1/desktop/version").arg(stalled.serverPort()));
    SettingsScreen* screen = show(withUpdates({}, manifest, temp.path(), QStringLiteral("1.0.0")));
    auto* check = screen->findChild<QWidget*>(QStringLiteral("settings-row-appUpdates"))->findChild<MerovinButton*>();
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton);
    // A connection at the server proves that the request is on its way. Deleting the page earlier
    // could miss the moment this test is about.
    ASSERT_TRUE(waitFor([&] { return !held.isEmpty(); }));
    const auto sheetShown = [this] {
        auto* route = window_->findChild<MerovinSheetRoute*>();
        // Visibility counts too: a closed route may still exist as a hidden widget for a while.
        return route != nullptr && route->isVisible();
    };
    ASSERT_TRUE(sheetShown());

    // Deletes the page alone and leaves window_ standing. The sheet is looked up in the window, so
    // it can't pass as closed because the window went.
    delete screen;
    // The server never closes the socket itself, so the unconnected state seen here comes from the
    // client dropping its request.
    ASSERT_TRUE(waitFor([&] { return held.first()->state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(waitFor([&] { return !sheetShown(); }));
}

TEST_F(SettingsScreenTest, TheAccountPageListsConnectionsAndTheDeletionRequestSignsOut)
{
    UserDataProvider provider(clients_);
    signIn(provider, "owner@seed.merovin.test", "owner-pass-1");
    bool signedOut = false;
    window_ = std::make_unique<QWidget>();
    window_->resize(1000, 800);
    auto* scope = new MerovinDesktopScope(nullptr, window_.get());
    auto* page = new DesktopAccountPage(
        &provider,
        [&]() -> QCoro::Task<> {
            // Set before the wait, so the flag tells that the page called its sign-out. Whether
            // the session really ended is checked apart from it with hasSession().
            signedOut = true;
            co_await AuthService::signOut(clients_);
        },
        std::make_shared<SocialConnections>(std::make_shared<MetaConnectionService>(clients_)));
    scope->setChild(page);
    scope->setGeometry(window_->rect());
    window_->show();
    // The connections are loaded asynchronously, so their row marks the moment the page is
    // complete enough to check and draw.
    ASSERT_TRUE(waitFor([&] { return window_->findChild<QWidget*>(QStringLiteral("account-connection-instagram")); }));
    EXPECT_NE(window_->findChild<QWidget*>(QStringLiteral("account-connection-threads")), nullptr);
    EXPECT_NE(window_->findChild<QWidget*>(QStringLiteral("account-delete")), nullptr);
    test::drainEvents();
    renderTo(*window_, QStringLiteral("account_page.png"));

    auto* screen = window_->findChild<AccountSettingsScreen*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(runTask(screen->requestDeletion()));
    EXPECT_TRUE(signedOut);
    EXPECT_FALSE(AuthService::hasSession(*clients_));
}

TEST_F(SettingsScreenTest, ANameSavedAsThePageClosesStillReachesTheSignedInProfile)
{
    UserDataProvider provider(clients_);
    signIn(provider, "owner@seed.merovin.test", "owner-pass-1");
    auto connections = std::make_shared<SocialConnections>(std::make_shared<MetaConnectionService>(clients_));
    auto* screen = new AccountSettingsScreen(&provider, {}, true, connections);
    // Stands in for the scope that runs the page's tasks, so the test can end it at a chosen
    // moment.
    auto pageScope = std::make_unique<TaskScope>(QStringLiteral("AccountSettingsScreen"));
    pageScope->start([screen] { return screen->saveName(QStringLiteral("Renamed Owner")); });
    // The page goes while the write is on its way.
    pageScope.reset();
    delete screen;
    // Reads the name from the provider, because the page is already deleted. Until a document is
    // there it gives an empty string, so waitFor() simply goes on waiting.
    const auto shownName = [&] {
        const std::optional<firestore::Map>& data = provider.userData();
        return data ? recordText(*data, "name").value_or(QString()) : QString();
    };
    EXPECT_TRUE(waitFor([&] { return shownName() == QStringLiteral("Renamed Owner"); }));
}

// A connected Instagram account, answered once released.
class HeldConnections final : public MetaConnectionService {
public:
    using MetaConnectionService::MetaConnectionService;
    QCoro::Task<MetaConnectionMap> status() override
    {
        // Waits on a local copy, which shares its state with held: completing held releases the
        // copy. After the wait the coroutine uses nothing but its own locals.
        const Completion<void> waiting = held;
        co_await waiting.wait();
        MetaConnection instagram;
        instagram.provider = QStringLiteral("instagram");
        instagram.connected = true;
        instagram.username = QStringLiteral("kavana");
        MetaConnectionMap map{{instagram.provider, instagram}};
        co_return map;
    }
    // Completed by the test. Until then each call of status() stays suspended; calls made
    // afterwards find it complete.
    Completion<void> held;
};

TEST_F(SettingsScreenTest, TheConnectedAccountsComeBeforeLogoutWhichStaysPutWhenTheyArrive)
{
    UserDataProvider provider(clients_);
    signIn(provider, "owner@seed.merovin.test", "owner-pass-1");
    auto connections = std::make_shared<HeldConnections>(clients_);
    window_ = std::make_unique<QWidget>();
    window_->resize(1000, 800);
    auto* scope = new MerovinDesktopScope(nullptr, window_.get());
    scope->setChild(new AccountSettingsScreen(&provider, {}, true, std::make_shared<SocialConnections>(connections)));
    scope->setGeometry(window_->rect());
    window_->show();
    // Gives the button's corner in window coordinates, or nothing until it exists, is visible and
    // has a size. A position taken before the layout would be meaningless as the reference for the
    // later comparison.
    const auto logoutAt = [&]() -> std::optional<QPoint> {
        auto* logout = window_->findChild<QWidget*>(QStringLiteral("account-logout"));
        if (logout == nullptr || !logout->isVisible() || logout->rect().isEmpty()) {
            return std::nullopt;
        }
        return logout->mapTo(window_.get(), QPoint());
    };
    ASSERT_TRUE(waitFor([&] { return logoutAt().has_value(); }));
    test::drainEvents();
    const std::optional<QPoint> before = logoutAt();
    // Released after the position was taken, so the rows arrive on a page that is already laid out
    // and could push the button.
    connections->held.complete();
    ASSERT_TRUE(waitFor([&] { return window_->findChild<QWidget*>(QStringLiteral("account-connection-instagram")); }));
    test::drainEvents();
    // Compares optionals, so a button that has vanished fails here as well as one that has moved.
    EXPECT_EQ(logoutAt(), before);
    auto* connection = window_->findChild<QWidget*>(QStringLiteral("account-connection-instagram"));
    ASSERT_TRUE(connection->isVisible());
    ASSERT_TRUE(before.has_value());
    EXPECT_LT(connection->mapTo(window_.get(), QPoint()).y(), before->y()) << "the connected accounts come first";
}

TEST_F(SettingsScreenTest, TheCardReaderRowFollowsTheReaderWithoutRebuildingThePage)
{
    StubReader reader;
    reader.connected = true;
    // The spaces at both ends are deliberate: the row is expected to show the name trimmed, as
    // "Connected · ACR1552 — Contactless".
    reader.name = QStringLiteral(" ACR1552 — Contactless ");
    SettingsScreenServices services;
    services.readerConnected = [&] { return reader.connected; };
    services.readerDisplayName = [&] { return reader.name; };
    services.readerAppleSlotsWarning = [&] { return reader.warning; };
    services.readerChanges = &reader;
    SettingsScreen* screen = show(services);
    // Looks the row up on each call, because a change of state replaces the widget and a kept
    // pointer would go stale.
    const auto row = [&] { return screen->findChild<QWidget*>(QStringLiteral("settings-card-reader")); };
    ASSERT_NE(row(), nullptr);
    EXPECT_TRUE(textsIn(row()).contains(QStringLiteral("Connected · ACR1552 — Contactless")));
    EXPECT_EQ(dotColor(row()), QColor(0xFF22C55E));
    renderTo(*window_, QStringLiteral("card_reader_connected.png"));
    // The witness for the rest of the page: if a reader change rebuilt everything, this pointer
    // would turn null.
    QPointer<QWidget> account = screen->findChild<QWidget*>(QStringLiteral("settings-account"));
    ASSERT_TRUE(account);

    // The Apple slots warning: amber dot and the warning as the subtitle in amber; only the row is replaced.
    const QString warning = texts_->readerAppleSlotsExcluded(QStringLiteral("Coffee Club"));
    reader.warning = warning;
    QPointer<QWidget> before = row();
    reader.change();
    test::drainEvents();
    ASSERT_NE(row(), nullptr);
    // Means something because the row was just shown to exist: a deleted old row makes before
    // null, and an existing new row differs from null.
    EXPECT_NE(row(), before.data());
    const MerovinText* subtitle = textNamed(row(), warning);
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->color(), QColor(0xFFFFAB00));
    EXPECT_EQ(dotColor(row()), QColor(0xFFFFAB00));
    EXPECT_EQ(screen->readerRowShown()->label, CardReaderRowLabel::appleSlotsWarning);
    EXPECT_TRUE(account);
    renderTo(*window_, QStringLiteral("card_reader_apple_slots.png"));

    // A notification that changes nothing keeps the row.
    before = row();
    reader.change();
    test::drainEvents();
    EXPECT_EQ(row(), before.data());

    // Pulled: the warning goes with the reader.
    reader.connected = false;
    reader.change();
    test::drainEvents();
    ASSERT_NE(row(), nullptr);
    EXPECT_TRUE(textsIn(row()).contains(QStringLiteral("Not connected")));
    EXPECT_EQ(textNamed(row(), warning), nullptr);
    EXPECT_EQ(dotColor(row()), QColor(0xFF637381));
    EXPECT_TRUE(account);
    renderTo(*window_, QStringLiteral("card_reader_not_connected.png"));
}

TEST_F(SettingsScreenTest, SpaceOnTheFocusedSleepSwitchFlipsItInPlaceAndTheSwitchKeepsTheFocus)
{
    int prevented = 0;
    int allowed = 0;
    SettingsScreenServices services;
    services.preventSleep = [&] { ++prevented; };
    services.allowSleep = [&] { ++allowed; };
    SettingsScreen* screen = show(services);
    ASSERT_TRUE(screen->preventSystemSleep()); // the default
    ASSERT_TRUE(test::tabTo(window_.get(), QStringLiteral("settings-row-preventSystemSleep")));
    // The QPointer tells whether the tile was rebuilt. control is a plain pointer into that tile,
    // so the tile is asserted to be alive before control is read again.
    QPointer<QWidget> tile = QApplication::focusWidget();
    auto* control = tile->findChild<MerovinSwitch*>();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->value());

    QTest::keyClick(tile, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return allowed == 1; }));
    test::drainEvents();
    EXPECT_FALSE(screen->preventSystemSleep());
    // The flip has to reach the stored preferences too, not just the screen's own state and the
    // drawn switch.
    EXPECT_EQ(preferences_->getBool(QStringLiteral("preventSystemSleep")), false);
    ASSERT_TRUE(tile);
    EXPECT_EQ(QApplication::focusWidget(), tile.data());
    EXPECT_FALSE(control->value());

    // Space again flips it back from the value shown now.
    QTest::keyClick(tile, Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return prevented == 1; }));
    test::drainEvents();
    EXPECT_TRUE(screen->preventSystemSleep());
    EXPECT_TRUE(control->value());
    EXPECT_EQ(QApplication::focusWidget(), tile.data());
    EXPECT_EQ(allowed, 1);
}

TEST_F(SettingsScreenTest, ASwitchTheReaderAndTheUpdateSheetLeaveThePageScrolledWhereItWas)
{
    StubReader reader;
    QTemporaryDir temp;
    SettingsScreenServices services;
    services.readerConnected = [&] { return reader.connected; };
    services.readerDisplayName = [&] { return reader.name; };
    services.readerAppleSlotsWarning = [&] { return reader.warning; };
    services.readerChanges = &reader;
    const QUrl manifest(sandbox_->serviceUrl(test::BackendService::api) + QStringLiteral("/desktop/version"));
    SettingsScreen* screen = show(withUpdates(services, manifest, temp.path(), QStringLiteral("1.0.0")), {1100, 500});
    // The page's scroll bar as it is now (a rebuilt page would bring a new one).
    const auto bar = [screen] { return screen->findChild<QScrollArea*>()->verticalScrollBar(); };
    ASSERT_GT(bar()->maximum(), 0);
    // The end of the range is the most sensitive place: if the page became shorter even for a
    // moment, the bar would clamp its value and at would be lost.
    bar()->setValue(bar()->maximum());
    const int at = bar()->value();
    const auto named = [&](const char* name) { return screen->findChild<QWidget*>(QString::fromLatin1(name)); };

    // A switch tapped with the mouse.
    QPointer<QWidget> usb = named("settings-row-preventUsbSleep");
    ASSERT_TRUE(usb);
    QTest::mouseClick(usb, Qt::LeftButton, {}, QPoint(20, usb->height() / 2));
    ASSERT_TRUE(waitFor([&] { return screen->preventUsbSleep(); }));
    test::drainEvents();
    // The same widget after the tap means the switch was updated in place and not replaced.
    EXPECT_EQ(named("settings-row-preventUsbSleep"), usb.data());
    EXPECT_EQ(bar()->value(), at);

    // The reader connects while its row has the focus: the new row takes it over.
    named("settings-card-reader")->setFocus(Qt::TabFocusReason);
    reader.connected = true;
    reader.name = QStringLiteral("ACR1552");
    reader.change();
    test::drainEvents();
    EXPECT_TRUE(textsIn(named("settings-card-reader")).contains(QStringLiteral("Connected · ACR1552")));
    EXPECT_EQ(QApplication::focusWidget(), named("settings-card-reader"));
    EXPECT_EQ(bar()->value(), at);

    // The update sheet opened from its row, and closed.
    auto* check = named("settings-row-appUpdates")->findChild<MerovinButton*>();
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return window_->findChild<QWidget*>(QStringLiteral("update-available-sheet")); }));
    test::drainEvents();
    EXPECT_TRUE(screen->updateBusy());
    EXPECT_EQ(bar()->value(), at);
    MerovinButton* cancel = nullptr;
    // Buttons carry no name to look for, so the label decides, along with visibility to pass over
    // hidden ones. If several match, the last one found is used.
    for (MerovinButton* button : window_->findChildren<MerovinButton*>()) {
        if (button->label() == texts_->cancel() && button->isVisible()) {
            cancel = button;
        }
    }
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The update stays busy while its sheet is open, so the outcome is read after the flag has
    // cleared.
    ASSERT_TRUE(waitFor([&] { return !screen->updateBusy(); }));
    test::drainEvents();
    EXPECT_EQ(screen->lastUpdateOutcome(), SettingsScreen::UpdateOutcome::cancelled);
    EXPECT_EQ(bar()->value(), at);
}

} // namespace
} // namespace merovin
