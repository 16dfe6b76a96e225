#include "app/config/auth_endpoints.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/design/widgets/merovin_desktop_scope.h"
#include "app/design/widgets/merovin_page.h"
#include "app/design/widgets/merovin_select_card.h"
#include "app/design/widgets/merovin_text.h"
#include "app/design/widgets/merovin_text_field.h"
#include "app/design/widgets/merovin_toast.h"
#include "app/providers/account_source.h"
#include "app/providers/acting_account_rules.h"
#include "app/providers/locations_provider.h"
#include "app/providers/terminals_provider.h"
#include "app/screens/doors/mobile_terminals_list.h"
#include "app/screens/terminals/terminal_detail_screen.h"
#include "app/screens/terminals/terminal_manager_screen.h"
#include "app/services/terminals/terminal_service.h"
#include "platform/async/completion.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace merovin;
using test::runTask;

namespace {

const QString kOwner = QStringLiteral("t-owner");

// The session's service, counting status loads and able to hold registrations until released.
class ObservedTerminalService : public TerminalService {
public:
    explicit ObservedTerminalService(AuthedHttp api) : TerminalService(std::move(api)) {}

    QCoro::Task<ControllerStatuses> controllerStatus() override
    {
        ++statusLoads;
        return TerminalService::controllerStatus();
    }
    QCoro::Task<> create(TerminalKind kind, QString serial, QString location, QString label, qint64 door) override
    {
        if (hold) {
            const Completion<void> waiting = *hold;
            co_await waiting.wait();
        }
        QCoro::Task<> creating = TerminalService::create(kind, serial, location, label, door);
        co_await std::move(creating);
    }

    int statusLoads = 0;
    std::optional<Completion<void>> hold;
};

// The terminal screens over the sandbox's seeded owner, in a shown window (desktop scope or compact).
class TerminalScreensTest : public test::SandboxSuite {
protected:
    static void SetUpTestSuite()
    {
        startSandbox(QStringLiteral("tests/integration/app/services/terminals/terminals_seed.json"));
    }

    void SetUp() override
    {
        test::SandboxSuite::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        setMerovinToastTiming({0});
        auth_ = signedInClient("owner@terminals.merovin.test", "owner-pass-1");
        firestore::FirestoreSettings settings = documentSettings();
        settings.pollIntervalMs = 200;
        db_ = documentsOf(*auth_, settings);
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        endpoints.webAppUrl = endpoints.backendUrl;
        AuthEndpoints::setForTesting(endpoints);
        account_.setState(AccountState{kOwner, std::nullopt, kOwner, false, {}});
        preferences_ = std::make_shared<MemoryPreferences>();
        locations_ = std::make_unique<FinalHolder<LocationsProvider>>(db_.get(), preferences_);
        locations_->initialize(&account_, AuthedHttp::owner(QStringLiteral("unused")));
        terminals_ = std::make_unique<TerminalsProvider>(db_.get());
        terminals_->initialize(&account_);
        auth::FirebaseAuth* client = auth_.get();
        service_ = std::make_shared<ObservedTerminalService>(
            AuthedHttp::collaborator(kOwner, [client]() -> QCoro::Task<std::optional<QString>> {
                const std::string token = co_await client->getIdToken();
                co_return QString::fromStdString(token);
            }));
        ASSERT_TRUE(waitFor([&] { return !terminals_->isLoading() && locations_->hasLoaded(); }));
    }
    void TearDown() override
    {
        delete window_;
        window_ = nullptr;
        terminals_.reset();
        locations_.reset();
        AuthEndpoints::resetForTesting();
        setMerovinToastTiming({});
        test::drainEvents(1);
    }

    // Shows `screen` in a window, inside the desktop scope or not.
    void show(QWidget* screen, bool desktop)
    {
        window_ = new QWidget;
        window_->resize(1000, 760);
        QWidget* host = window_;
        if (desktop) {
            auto* scope = new MerovinDesktopScope(new QWidget, window_);
            scope->setGeometry(window_->rect());
            host = scope->child();
        }
        auto* layout = new QVBoxLayout(host);
        layout->addWidget(screen);
        window_->show();
        test::drainEvents(1);
    }
    TerminalServiceSource services()
    {
        std::shared_ptr<ObservedTerminalService> service = service_;
        return [service] { return service; };
    }

    Json admin(const QString& operation, const Json& body)
    {
        const HttpResponse answer = postAdmin(operation, body);
        EXPECT_EQ(answer.status, 200);
        return parseJson(answer.body).value_or(Json::object());
    }
    std::size_t commandsOf(const char* serial)
    {
        return admin(QStringLiteral("controllerCommands"), {{"serialNumber", serial}})["commands"].size();
    }

    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        T* widget = window_ ? window_->findChild<T*>(name) : nullptr;
        return widget && widget->isVisible() && !widget->rect().isEmpty() ? widget : nullptr;
    }
    template <typename Done>
    static bool waitFor(Done done, int limitMs = 8000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) {
            test::drainEvents(1);
        }
        return done();
    }
    bool click(const QString& name)
    {
        if (!waitFor([&] { return find(name) != nullptr; })) {
            return false;
        }
        QTest::mouseClick(find(name), Qt::LeftButton);
        return true;
    }
    bool showsText(const QString& text) const
    {
        for (const MerovinText* shown : window_->findChildren<MerovinText*>()) {
            if (shown->isVisible() && shown->text() == text) {
                return true;
            }
        }
        return false;
    }
    // Keeps a picture of the window for the review of the screens.
    void render(const QString& file) const
    {
        const QString folder = QStringLiteral(MEROVIN_BIN_DIR) + QStringLiteral("/terminals_png");
        QDir().mkpath(folder);
        window_->grab().save(folder + QLatin1Char('/') + file);
    }
    std::optional<QString> terminalIdLabelled(const QString& label) const
    {
        for (const Terminal& terminal : terminals_->terminals()) {
            if (terminal.label == label) {
                return terminal.id;
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::unique_ptr<firestore::Firestore> db_;
    SettableAccountSource account_;
    std::shared_ptr<MemoryPreferences> preferences_;
    std::unique_ptr<LocationsProvider> locations_;
    std::unique_ptr<TerminalsProvider> terminals_;
    std::shared_ptr<ObservedTerminalService> service_;
    QWidget* window_ = nullptr;
};

TEST_F(TerminalScreensTest, ADiscoveredControllerRegisteredFromItsRowJoinsTheDoors)
{
    admin(QStringLiteral("controllerUnclaimed"),
          {{"serialNumber", "ZK-900"}, {"accountId", "t-owner"}, {"model", "ZKTeco inBio-160"}});
    show(new TerminalManagerScreen(locations_.get(), terminals_.get(), services()), true);
    ASSERT_TRUE(click(QStringLiteral("terminal-register-ZK-900")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("terminal-editor")) != nullptr; }));
    EXPECT_EQ(find<MerovinTextField>(QStringLiteral("terminal-serial-field"))->text(), QStringLiteral("ZK-900"));
    EXPECT_EQ(find<MerovinTextField>(QStringLiteral("terminal-label-field"))->text(),
              QStringLiteral("ZKTeco inBio-160"));
    EXPECT_NE(find(QStringLiteral("terminal-door-field")), nullptr);
    ASSERT_TRUE(click(QStringLiteral("terminal-save-button")));
    ASSERT_TRUE(waitFor([&] { return terminalIdLabelled(QStringLiteral("ZKTeco inBio-160")).has_value(); }));
    const QString id = *terminalIdLabelled(QStringLiteral("ZKTeco inBio-160"));
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("terminal-") + id) != nullptr; }));
    EXPECT_TRUE(waitFor([&] { return find(QStringLiteral("terminal-discovered-ZK-900")) == nullptr; }));
}

TEST_F(TerminalScreensTest, WhileARegistrationRunsEveryActionIsDisabled)
{
    admin(QStringLiteral("controllerUnclaimed"), {{"serialNumber", "ZK-901"}, {"accountId", "t-owner"}});
    Completion<void> release;
    service_->hold = release;
    show(new TerminalManagerScreen(locations_.get(), terminals_.get(), services()), true);
    ASSERT_TRUE(click(QStringLiteral("terminal-register-ZK-901")));
    ASSERT_TRUE(click(QStringLiteral("terminal-save-button")));
    const auto disabled = [&] {
        const auto* open = find<MerovinButton>(QStringLiteral("terminal-open-t-gate"));
        const auto* edit = find<MerovinIconButton>(QStringLiteral("terminal-edit-t-gate"));
        const auto* remove = find<MerovinIconButton>(QStringLiteral("terminal-remove-t-gate"));
        const auto* add = find(QStringLiteral("terminals-add"));
        return open && !open->hasOnPressed() && edit && !edit->enabledForPress() && remove &&
               !remove->enabledForPress() && add && !add->isEnabled();
    };
    ASSERT_TRUE(waitFor(disabled));
    QTest::mouseClick(find(QStringLiteral("terminal-open-t-gate")), Qt::LeftButton);
    test::drainEvents(1);
    EXPECT_EQ(find(QStringLiteral("merovin-confirm-sheet")), nullptr);
    release.complete();
    EXPECT_TRUE(waitFor([&] {
        const auto* open = find<MerovinButton>(QStringLiteral("terminal-open-t-gate"));
        return open && open->hasOnPressed();
    }));
}

TEST_F(TerminalScreensTest, OpeningAndChangingTheRegistryShowOnlyWithTheirPermission)
{
    admin(QStringLiteral("controllerUnclaimed"), {{"serialNumber", "ZK-902"}, {"accountId", "t-owner"}});
    struct Case {
        const char* role;
        QStringList permissions;
        bool open;
        bool manage;
    } cases[] = {
        {"staff", {"members.view", "scanning.validate"}, false, false},
        {"manager", {}, true, false},
        {"admin", {}, true, true},
    };
    for (const Case& c : cases) {
        const auto permitted = [role = QString::fromLatin1(c.role), list = c.permissions](const QString& permission) {
            return collaboratorHasPermission(role, list, permission);
        };
        auto* screen = new TerminalManagerScreen(locations_.get(), terminals_.get(), services(), permitted);
        show(screen, true);
        // The door's row is built again once its status is in; check the row that carries the status.
        ASSERT_TRUE(waitFor([&] {
            return find(QStringLiteral("terminal-status-t-gate")) != nullptr &&
                   find(QStringLiteral("terminal-discovered-ZK-902")) != nullptr;
        })) << c.role;
        EXPECT_EQ(find(QStringLiteral("terminal-open-t-gate")) != nullptr, c.open) << c.role;
        EXPECT_EQ(find(QStringLiteral("terminal-edit-t-gate")) != nullptr, c.manage) << c.role;
        EXPECT_EQ(find(QStringLiteral("terminal-remove-t-gate")) != nullptr, c.manage) << c.role;
        EXPECT_EQ(find(QStringLiteral("terminal-register-ZK-902")) != nullptr, c.manage) << c.role;
        EXPECT_EQ(find(QStringLiteral("terminals-add")) != nullptr, c.manage) << c.role;
        delete window_;
        window_ = nullptr;
    }
}

TEST_F(TerminalScreensTest, TheDesktopOpenConfirmsThenSaysTheCommandWasSent)
{
    const std::size_t before = commandsOf("ZK-100");
    show(new TerminalManagerScreen(locations_.get(), terminals_.get(), services()), true);
    ASSERT_TRUE(click(QStringLiteral("terminal-open-t-gate")));
    ASSERT_TRUE(click(QStringLiteral("terminal-open-confirm")));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("terminal-open-result")) != nullptr; }));
    EXPECT_TRUE(showsText(QStringLiteral("Command sent to the controller.")));
    EXPECT_EQ(commandsOf("ZK-100"), before + 1);
}

TEST_F(TerminalScreensTest, ARefusedCompactOpenShowsTheStickyRedSnackBarAndReloads)
{
    admin(QStringLiteral("controllerRefusal"),
          {{"serialNumber", "ZK-100"}, {"status", 423}, {"error", "The door is in lockdown."}, {"code", "lockdown"}});
    show(new MobileTerminalsList(QStringLiteral("t-front"), locations_.get(), terminals_.get(), services()), false);
    ASSERT_TRUE(waitFor([&] { return service_->statusLoads == 1 && find(QStringLiteral("door-status-lagging")); }));
    EXPECT_NE(find(QStringLiteral("door-status-connected")), nullptr);
    EXPECT_NE(find(QStringLiteral("door-status-disconnected")), nullptr);
    EXPECT_EQ(find(QStringLiteral("door-open-t-reader")), nullptr);
    render(QStringLiteral("doors_compact_list.png"));
    ASSERT_TRUE(click(QStringLiteral("door-open-t-gate")));
    ASSERT_TRUE(click(QStringLiteral("terminal-open-confirm")));
    ASSERT_TRUE(waitFor([&] { return find<MerovinToastView>(QStringLiteral("door-open-failed")) != nullptr; }));
    auto* snack = find<MerovinToastView>(QStringLiteral("door-open-failed"));
    EXPECT_EQ(snack->accessibleDescription(), QStringLiteral("The door is in lockdown."));
    EXPECT_NE(snack->findChild<MerovinButton*>(QStringLiteral("merovin-toast-action")), nullptr);
    for (int tick = 0; tick < 120; ++tick) {
        snack->tick();
    }
    EXPECT_FALSE(snack->dismissed());
    EXPECT_TRUE(waitFor([&] { return service_->statusLoads == 2; }));
}

TEST_F(TerminalScreensTest, TheCompactListReloadsTheStatusesOnItsRefreshButton)
{
    show(new MobileTerminalsList(QStringLiteral("t-front"), locations_.get(), terminals_.get(), services()), false);
    ASSERT_TRUE(waitFor([&] { return service_->statusLoads == 1 && find(QStringLiteral("door-status-lagging")); }));
    ASSERT_TRUE(click(QStringLiteral("doors-refresh")));
    ASSERT_TRUE(waitFor([&] { return service_->statusLoads == 2; }));
    test::drainEvents(3);
    EXPECT_NE(find(QStringLiteral("door-status-lagging")), nullptr) << "the doors stay listed with their links";
    EXPECT_NE(find(QStringLiteral("door-open-t-gate")), nullptr);
}

TEST_F(TerminalScreensTest, CancellingTheCompactOpenSendsNothing)
{
    const std::size_t before = commandsOf("ZK-100");
    show(new MobileTerminalsList(QStringLiteral("t-front"), locations_.get(), terminals_.get(), services()), false);
    ASSERT_TRUE(click(QStringLiteral("door-open-t-gate")));
    ASSERT_TRUE(click(QStringLiteral("merovin-confirm-cancel")));
    test::drainEvents(5);
    EXPECT_EQ(find(QStringLiteral("door-open-sent")), nullptr);
    EXPECT_EQ(find(QStringLiteral("door-open-failed")), nullptr);
    EXPECT_EQ(commandsOf("ZK-100"), before);
}

TEST_F(TerminalScreensTest, ANeverSeenControllersDetailSaysStatusUnavailable)
{
    Terminal unseen;
    unseen.id = QStringLiteral("t-unseen");
    unseen.kind = TerminalKind::zkteco;
    unseen.serialNumber = QStringLiteral("ZK-555");
    unseen.label = QStringLiteral("Cellar");
    show(new TerminalDetailScreen(unseen, QStringLiteral("Front"), services()), true);
    ASSERT_TRUE(waitFor([&] { return service_->statusLoads == 1; }));
    test::drainEvents(5);
    ASSERT_NE(find(QStringLiteral("terminal-status-unknown")), nullptr);
    EXPECT_TRUE(showsText(QStringLiteral("Status unavailable")));
    EXPECT_TRUE(showsText(QStringLiteral("No check-in has been recorded for this controller yet.")));
    render(QStringLiteral("terminal_detail_unseen.png"));
}

} // namespace
