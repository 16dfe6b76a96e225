/*
 * Runs the program's root view against a sandbox that is started once for the suite and shared by
 * its tests. SetUp points process-wide state (preferences store, Firebase app, endpoints) at that
 * sandbox, then fills an AppContext with the fakes and the holders. start() builds the window from
 * this context, and signInAsOwner() goes through the context's clients, so both need SetUp to have
 * run. Tests then advance by polling with waitFor, which keeps the event loop turning. TearDown
 * dismantles the view, then the context, then the process-wide state.
 */
#pragma once

#include "app/config/auth_endpoints.h"
#include "app/config/firebase_options.h"
#include "app/design/widgets/merovin_buttons.h"
#include "app/l10n/localization_provider.h"
#include "app/main/main_shell.h"
#include "app/main/root_view.h"
#include "app/main/standard_holders.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/null_reader_hook.h"
#include "app/navigation/hooks/sign_in_state.h"
#include "app/navigation/router/router.h"
#include "app/providers/global_template_provider.h"
#include "app/providers/network_state_provider.h"
#include "app/screens/desktop/merovin_desktop_shell.h"
#include "app/screens/templates/template_picker_screen.h"
#include "app/services/auth/auth_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/templates/active_template_set.h"
#include "app/services/templates/default_template_service.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/os/fakes/fake_connectivity.h"
#include "platform/os/fakes/fake_notifications.h"
#include "platform/os/fakes/fake_tray.h"
#include "platform/os/fakes/fake_window_control.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "platform/secrets/fakes/memory_credential_store.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>

namespace merovin::test {

// The whole program's root view over the sandbox's demo business: the real user data, template stores
// and default-template preferences; only the window, tray, notifications and connectivity are fakes.
class DemoRootFixture : public SandboxSuite {
protected:
    static void SetUpTestSuite() { startSandbox(QStringLiteral("tools/sandbox/seed/demo_business.json")); }

    void SetUp() override
    {
        ASSERT_TRUE(sandbox_ && sandbox_->isRunning());
        PreferencesStore::setInstance(preferences_);
        // The saved set is reached through a static call, so it is emptied here to keep one test's
        // choice out of the next.
        ActiveTemplateSet::saved().setValue({});
        FirebaseOptions options;
        options.projectId = QStringLiteral("merovin-sandbox");
        options.apiKey = sandbox_->apiKey();
        options.backendUrl = sandbox_->serviceUrl(BackendService::auth);
        options.storageBucket = QStringLiteral("merovin-sandbox.appspot.com");
        runTask(FirebaseApp::instance().initialize(options, std::make_shared<MemoryCredentialStore>()));
        // The settings are read, changed and written back, so fields not named here keep their
        // values.
        firestore::FirestoreSettings settings = FirebaseApp::instance().firestoreSettings();
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        settings.cacheFolder.clear();
        // At 200 ms, about 75 polls fit into waitFor's default limit of 15000 ms.
        settings.pollIntervalMs = 200;
        FirebaseApp::instance().setFirestoreSettings(settings);
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        // The web app and pass addresses reuse the api service's URL, so all three lead to the
        // same sandbox service.
        endpoints.webAppUrl = endpoints.backendUrl;
        endpoints.passApiUrl = endpoints.backendUrl;
        AuthEndpoints::setForTesting(endpoints);

        context_ = new AppContext();
        context_->preferences = preferences_;
        context_->clients = std::make_shared<CloudClients>(FirebaseApp::instance());
        context_->window = &window_;
        context_->tray = &tray_;
        context_->notifications = &notifications_;
        StandardHolderFactories factories;
        factories.reader = readerFactory_;
        // The factory captures a plain pointer to the fake, which is a member of the fixture and
        // so outlives the context deleted in TearDown.
        FakeConnectivity* links = &connectivity_;
        factories.network = [links] {
            // The last argument answers true for every URL without making a request.
            return new NetworkProvider(links, {}, &Clock::instance(),
                                       [](QUrl) -> QCoro::Task<bool> { co_return true; });
        };
        // root_ is still null here, so the lambda keeps the address of the member and reads it on
        // each call: null before start(), the view's provider afterwards.
        auto rootRef = &root_;
        declareStandardHolders(*context_, factories, [rootRef]() -> LocalizationProvider* {
            return *rootRef ? (*rootRef)->localizationProvider() : nullptr;
        });
    }

    void TearDown() override
    {
        // The user data must not go away in the middle of a load.
        if (SignInState* user = context_->signIn()) {
            // The wait is bounded and its result is not used, so a load that never ends delays the
            // teardown by at most 15 seconds.
            waitFor([user] { return !user->isLoading(); });
            drainEvents(6);
        }
        // The view was built on a reference to the context, so it has to go first. Deleting top_
        // also deletes root_, its child; if start() was never called, top_ is null and the delete
        // does nothing.
        delete top_;
        delete context_;
        // Events left over from the two deletions run while Firebase is still set up; only then
        // does the sign-out and reset follow.
        drainEvents();
        if (FirebaseApp::instance().isInitialized()) {
            FirebaseApp::instance().auth().signOut();
        }
        FirebaseApp::instance().reset();
        AuthEndpoints::resetForTesting();
        PreferencesStore::setInstance(nullptr);
    }

    // Preferences that should shape the first view, such as the default template, are written
    // before this call.
    void start(const QString& locale = QStringLiteral("en"))
    {
        top_ = new QWidget();
        top_->resize(1180, 820);
        auto* layout = new QVBoxLayout(top_);
        layout->setContentsMargins(0, 0, 0, 0);
        // top_ becomes the parent and owner of the view, which keeps using *context_.
        root_ = new MerovinRootView(*context_, {AppLocale(locale), false}, top_);
        layout->addWidget(root_);
        top_->show();
        drainEvents(6);
    }

    // Lets the run go on until `done` holds (real time, bounded).
    template <typename Done>
    bool waitFor(Done done, int limitMs = 15000)
    {
        // The condition is tested before any event is processed, and once more after the loop, so
        // a result that arrives just as the time runs out still counts. It therefore runs at least
        // twice, even when it holds at once, and must have no side effects. False means the limit
        // passed.
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs) {
            drainEvents(1);
        }
        return done();
    }

    bool waitForLocation(const char* location)
    {
        // The whole location string has to match, so a path with anything appended does not count.
        return waitFor([&] { return context_->router->location() == QLatin1String(location); });
    }

    // The demo's "Gym membership" chosen as the default template, so sign-in goes straight to the members.
    void chooseDemoMembershipTemplate()
    {
        // The id stored under its own key and the "id" inside the JSON must stay equal, as both
        // describe the one chosen template.
        preferences_->setString(DefaultTemplateService::kIdKey, QStringLiteral("demo-membership"));
        preferences_->setString(
            DefaultTemplateService::kDataKey,
            QStringLiteral(
                R"({"id":"demo-membership","name":"Gym membership","type":"generic","userId":"demo-owner"})"));
        preferences_->setBool(DefaultTemplateService::kSelectedKey, true);
    }

    void signInAsOwner()
    {
        // No result is handed back; a test sees that the sign-in worked by waiting for the router
        // to move on, for example to /members.
        runTask(AuthService::signInWithPassword(context_->clients, QStringLiteral("owner@demo.merovin.test"),
                                                QStringLiteral("demo-owner-pass")));
    }

    // Shared by the global store and the context, so a value written here is seen through both.
    std::shared_ptr<MemoryPreferences> preferences_ = std::make_shared<MemoryPreferences>();
    FakeWindowControl window_;
    FakeTray tray_;
    FakeNotifications notifications_;
    FakeConnectivity connectivity_;
    // None: the program's card reader holder.
    std::function<ReaderHook*()> readerFactory_ = [] { return new NullReaderHook(); };
    // Created in SetUp and deleted in TearDown; it holds raw pointers to the fakes above.
    AppContext* context_ = nullptr;
    QWidget* top_ = nullptr;
    MerovinRootView* root_ = nullptr;
};

} // namespace merovin::test
