/*
 * Builds the root view over fakes, so shell tests need no real window system services or reader.
 * SetUp fills the context and declares the holders, but the view itself appears in start(); a test
 * sets the sign-in state and the default template between the two. The context keeps pointers to
 * members of the fixture, so TearDown deletes the view and the context while those members still
 * exist.
 */
#pragma once

#include "app/l10n/localization_provider.h"
#include "app/main/root_view.h"
#include "app/main/standard_holders.h"
#include "app/navigation/context/app_context.h"
#include "app/navigation/hooks/null_reader_hook.h"
#include "app/navigation/router/router.h"
#include "app/providers/network_state_provider.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/templates/default_template_service.h"
#include "fake_sign_in_state.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/os/fakes/fake_connectivity.h"
#include "platform/os/fakes/fake_notifications.h"
#include "platform/os/fakes/fake_tray.h"
#include "platform/os/fakes/fake_window_control.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace merovin::test {

// A root view over fakes: signed-in state, window, tray, notifications, connectivity; the preferences
// (with the desk's default template) in memory.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed first, so that code in the rest of SetUp that asks for the current clock gets
        // the fake one.
        clockOverride_ = std::make_unique<ScopedClockOverride>(clock_);
        PreferencesStore::setInstance(preferences_);
        signIn_ = new FakeSignInState();
        // keeper_ owns the sign-in state, so it outlives the view and the context and a test can
        // use signIn_ throughout.
        signIn_->setParent(&keeper_);
        context_ = new AppContext();
        context_->preferences = preferences_;
        context_->clients = std::make_shared<CloudClients>(FirebaseApp::instance());
        context_->window = &window_;
        context_->tray = &tray_;
        context_->notifications = &notifications_;
        context_->clock = &clock_;
        StandardHolderFactories factories;
        FakeSignInState* user = signIn_;
        // Hands out the one shared object at each call, unlike the reader factory below, which
        // makes a new one.
        factories.signIn = [user] { return user; };
        factories.reader = [] { return new NullReaderHook(); };
        FakeConnectivity* links = &connectivity_;
        FakeClock* fakeClock = &clock_;
        factories.network = [links, fakeClock] {
            // The reachability check answers true without touching the network, so going offline
            // is left to the fake connectivity.
            return new NetworkProvider(links, {}, fakeClock, [](QUrl) -> QCoro::Task<bool> { co_return true; });
        };
        // The address of root_ is captured, not its value, because root_ is still null here and is
        // set in start(). Until then the provider lookup returns null.
        auto rootRef = &root_;
        declareStandardHolders(*context_, factories, [rootRef]() -> LocalizationProvider* {
            return *rootRef ? (*rootRef)->localizationProvider() : nullptr;
        });
    }

    void TearDown() override
    {
        // top_ takes root_ with it as its child, so the view is gone before the context it refers
        // to. Deferred deletions then run in drainEvents() while the preferences are still
        // registered. Without a start(), top_ is null and its delete does nothing.
        delete top_;
        delete context_;
        drainEvents();
        PreferencesStore::setInstance(nullptr);
    }

    // Stores a default template of the fake user's account, as the template picker would.
    void storeDefaultTemplate(const char* owner = "u1")
    {
        // The id, the data and the selected flag are written together. With the default argument
        // the stored JSON has the userId "u1".
        preferences_->setString(DefaultTemplateService::kIdKey, QStringLiteral("t1"));
        preferences_->setString(DefaultTemplateService::kDataKey,
                                QStringLiteral(R"({"id":"t1","type":"generic","userId":"%1"})").arg(owner));
        preferences_->setBool(DefaultTemplateService::kSelectedKey, true);
    }

    // Call it once per test, after the sign-in state and the template are set, so the first page
    // shown reflects them.
    void start(StartupLocale locale = {QStringLiteral("en"), false})
    {
        top_ = new QWidget();
        top_->resize(1180, 820);
        auto* layout = new QVBoxLayout(top_);
        layout->setContentsMargins(0, 0, 0, 0);
        root_ = new MerovinRootView(*context_, locale, top_, screens_);
        layout->addWidget(root_);
        top_->show();
        settle();
    }

    void settle() { drainEvents(6); }

    QString location() const { return context_->router->location(); }

    // The routed screens' pages; none: the program's screen table.
    ScreenTable screens_;

    FakeClock clock_;
    std::unique_ptr<ScopedClockOverride> clockOverride_;
    std::shared_ptr<MemoryPreferences> preferences_ = std::make_shared<MemoryPreferences>();
    FakeWindowControl window_;
    FakeTray tray_;
    FakeNotifications notifications_;
    FakeConnectivity connectivity_;
    QObject keeper_;
    FakeSignInState* signIn_ = nullptr;
    AppContext* context_ = nullptr;
    QWidget* top_ = nullptr;
    MerovinRootView* root_ = nullptr;
};

} // namespace merovin::test
