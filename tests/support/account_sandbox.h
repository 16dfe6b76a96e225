/*
 * Points the app's process-wide services at a sandbox for one test and takes them back afterwards.
 * The suite starts the sandbox with seeded accounts; SetUp then configures FirebaseApp, the
 * endpoints, the preferences store and the startup hooks, and builds the clients a provider needs.
 * TearDown undoes these settings, since they live in singletons that would otherwise carry over
 * into the next test.
 */
#pragma once

#include "app/config/auth_endpoints.h"
#include "app/config/firebase_options.h"
#include "app/l10n/app_localizations.h"
#include "app/providers/user_data_provider.h"
#include "app/services/auth/auth_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/launch_at_login/startup_service.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/http/http_client.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin::test {

// The sandbox with the seeded owner, member and staff accounts, the app pointed at it and an empty
// preferences store per test.
class AccountSandbox : public SandboxSuite {
protected:
    static void SetUpTestSuite() { startSandbox(QStringLiteral("tests/support/account_seed.json")); }

    void SetUp() override
    {
        SandboxSuite::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the code below would run without a usable sandbox.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        preferences_ = std::make_shared<MemoryPreferences>();
        PreferencesStore::setInstance(preferences_);
        FirebaseOptions options;
        options.projectId = QStringLiteral("merovin-sandbox");
        options.apiKey = sandbox_->apiKey();
        options.backendUrl = sandbox_->serviceUrl(BackendService::auth);
        runTask(FirebaseApp::instance().initialize(options, nullptr));
        // The order is initialize, change the settings, then build CloudClients, so the clients
        // are made from an app that already has the sandbox's document address.
        firestore::FirestoreSettings settings = FirebaseApp::instance().firestoreSettings();
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        FirebaseApp::instance().setFirestoreSettings(settings);
        clients_ = std::make_shared<CloudClients>(FirebaseApp::instance());
        AuthEndpoints endpoints = AuthEndpoints::current();
        // Starts from the current endpoints, so fields not assigned here keep their values.
        endpoints.backendUrl = sandbox_->serviceUrl(BackendService::api);
        endpoints.webAppUrl = endpoints.backendUrl;
        endpoints.websiteUrl = endpoints.backendUrl;
        endpoints.passApiUrl = endpoints.backendUrl;
        AuthEndpoints::setForTesting(endpoints);
        StartupService::hooks().isPackaged = [] { return true; }; // no channel: unavailable, nothing written
        texts_ = lookupAppLocalizations(AppLocale(QStringLiteral("en")));
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when the app may never have been initialized.
        if (FirebaseApp::instance().isInitialized()) {
            FirebaseApp::instance().auth().signOut();
        }
        // Lets work posted by the sign-out run while the clients and the app still exist. The
        // clients then go before the app they were built from.
        drainEvents();
        clients_.reset();
        FirebaseApp::instance().reset();
        AuthEndpoints::resetForTesting();
        StartupService::resetHooks();
        PreferencesStore::setInstance(nullptr);
    }

    template <typename Predicate>
    static bool waitFor(Predicate done, int rounds = 400)
    {
        // Waits about 10 seconds at most by default (400 rounds of 25 ms). The predicate is called
        // again for the return value, so it must bear repeated calls.
        for (int i = 0; i < rounds && !done(); ++i) {
            QTest::qWait(25);
        }
        return done();
    }
    static void signIn(UserDataProvider& provider, const char* email, const char* password)
    {
        runTask(AuthService::signInWithPassword(provider.clients(), QString::fromLatin1(email),
                                                QString::fromLatin1(password)));
        // Settled alone is not enough: a provider that has settled without a user keeps the wait
        // going.
        ASSERT_TRUE(waitFor([&] { return provider.isSettled() && provider.userId(); }));
    }
    static void renderTo(QWidget& window, const QString& file)
    {
        const QString folder = QStringLiteral(MEROVIN_BIN_DIR) + QStringLiteral("/settings_png");
        QDir().mkpath(folder);
        window.grab().save(folder + QLatin1Char('/') + file);
    }

    std::shared_ptr<MemoryPreferences> preferences_;
    std::shared_ptr<CloudClients> clients_;
    std::unique_ptr<AppLocalizations> texts_;
};

} // namespace merovin::test
