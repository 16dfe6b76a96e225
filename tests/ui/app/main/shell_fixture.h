#pragma once

#include "app/l10n/localization_provider.h"
#include "app/main/app_context.h"
#include "app/main/root_view.h"
#include "app/main/router/router.h"
#include "app/main/standard_holders.h"
#include "app/providers/network_state_provider.h"
#include "fake_sign_in_state.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/os/fakes/fake_connectivity.h"
#include "platform/os/fakes/fake_notifications.h"
#include "platform/os/fakes/fake_tray.h"
#include "platform/os/fakes/fake_window_control.h"
#include "platform/prefs/memory_preferences.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace merovin::test {

// A root view over fakes: signed-in state, default template, window, tray, notifications, connectivity.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        clockOverride_ = std::make_unique<ScopedClockOverride>(clock_);
        signIn_ = new FakeSignInState();
        signIn_->setParent(&keeper_);
        context_ = new AppContext();
        context_->preferences = preferences_;
        context_->window = &window_;
        context_->tray = &tray_;
        context_->notifications = &notifications_;
        context_->defaultTemplates = &defaults_;
        context_->clock = &clock_;
        StandardHolderFactories factories;
        FakeSignInState* user = signIn_;
        factories.signIn = [user] { return user; };
        FakeConnectivity* links = &connectivity_;
        FakeClock* fakeClock = &clock_;
        factories.network = [links, fakeClock] {
            return new NetworkProvider(links, {}, fakeClock, [](QUrl) -> QCoro::Task<bool> { co_return true; });
        };
        auto rootRef = &root_;
        declareStandardHolders(*context_, factories, [rootRef]() -> LocalizationProvider* {
            return *rootRef ? (*rootRef)->localizationProvider() : nullptr;
        });
    }

    void TearDown() override
    {
        delete top_;
        delete context_;
        drainEvents();
    }

    void start(StartupLocale locale = {QStringLiteral("en"), false})
    {
        top_ = new QWidget();
        top_->resize(1180, 820);
        auto* layout = new QVBoxLayout(top_);
        layout->setContentsMargins(0, 0, 0, 0);
        root_ = new MerovinRootView(*context_, locale, top_);
        layout->addWidget(root_);
        top_->show();
        settle();
    }

    void settle() { drainEvents(6); }

    QString location() const { return context_->router->location(); }

    FakeClock clock_;
    std::unique_ptr<ScopedClockOverride> clockOverride_;
    std::shared_ptr<MemoryPreferences> preferences_ = std::make_shared<MemoryPreferences>();
    FakeWindowControl window_;
    FakeTray tray_;
    FakeNotifications notifications_;
    FakeConnectivity connectivity_;
    FakeDefaultTemplate defaults_;
    QObject keeper_;
    FakeSignInState* signIn_ = nullptr;
    AppContext* context_ = nullptr;
    QWidget* top_ = nullptr;
    MerovinRootView* root_ = nullptr;
};

} // namespace merovin::test
