#pragma once

#include "app/l10n/localization_provider.h"
#include "app/main/app_context.h"
#include "app/main/root_view.h"
#include "app/main/router/router.h"
#include "app/main/standard_holders.h"
#include "app/providers/network_state_provider.h"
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
        clockOverride = std::make_unique<ScopedClockOverride>(clock);
        PreferencesStore::setInstance(preferences);
        signIn = new FakeSignInState();
        signIn->setParent(&keeper);
        context = new AppContext();
        context->preferences = preferences;
        context->window = &window;
        context->tray = &tray;
        context->notifications = &notifications;
        context->clock = &clock;
        StandardHolderFactories factories;
        FakeSignInState* user = signIn;
        factories.signIn = [user] { return user; };
        FakeConnectivity* links = &connectivity;
        FakeClock* fakeClock = &clock;
        factories.network = [links, fakeClock] {
            return new NetworkProvider(links, {}, fakeClock, [](QUrl) -> QCoro::Task<bool> { co_return true; });
        };
        auto rootRef = &root;
        declareStandardHolders(*context, factories, [rootRef]() -> LocalizationProvider* {
            return *rootRef ? (*rootRef)->localizationProvider() : nullptr;
        });
    }

    void TearDown() override
    {
        delete top;
        delete context;
        drainEvents();
        PreferencesStore::setInstance(nullptr);
    }

    // Stores a default template of the fake user's account, as the template picker would.
    void storeDefaultTemplate(const char* owner = "u1")
    {
        preferences->setString(DefaultTemplateService::kIdKey, QStringLiteral("t1"));
        preferences->setString(DefaultTemplateService::kDataKey,
                               QStringLiteral(R"({"id":"t1","type":"generic","userId":"%1"})").arg(owner));
        preferences->setBool(DefaultTemplateService::kSelectedKey, true);
    }

    void start(StartupLocale locale = {QStringLiteral("en"), false})
    {
        top = new QWidget();
        top->resize(1180, 820);
        auto* layout = new QVBoxLayout(top);
        layout->setContentsMargins(0, 0, 0, 0);
        root = new MerovinRootView(*context, locale, top);
        layout->addWidget(root);
        top->show();
        settle();
    }

    void settle() { drainEvents(6); }

    QString location() const { return context->router->location(); }

    FakeClock clock;
    std::unique_ptr<ScopedClockOverride> clockOverride;
    std::shared_ptr<MemoryPreferences> preferences = std::make_shared<MemoryPreferences>();
    FakeWindowControl window;
    FakeTray tray;
    FakeNotifications notifications;
    FakeConnectivity connectivity;
    QObject keeper;
    FakeSignInState* signIn = nullptr;
    AppContext* context = nullptr;
    QWidget* top = nullptr;
    MerovinRootView* root = nullptr;
};

} // namespace merovin::test
