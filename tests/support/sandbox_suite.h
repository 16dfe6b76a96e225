#pragma once

#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_process.h"

#include <gtest/gtest.h>
#include <memory>

namespace merovin::test {

// A test suite that shares one sandbox process across its tests: started before the first, stopped
// after the last. A suite on seeded data names its seed in its own SetUpTestSuite through startSandbox.
class SandboxSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startSandbox(); }
    static void TearDownTestSuite()
    {
        delete sandbox_;
        sandbox_ = nullptr;
    }

    // Needs the sandbox running; a seeded suite is skipped on another back end, which holds no seed.
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_ && sandbox_->isRunning());
        if (seeded_ && sandbox_->isExternal()) {
            GTEST_SKIP() << "needs the sandbox's seed";
        }
    }

    // seedFile: relative to the source folder; empty: no data.
    static void startSandbox(const QString& seedFile = {}, const QStringList& extraArguments = {})
    {
        sandbox_ = new SandboxProcess();
        seeded_ = !seedFile.isEmpty();
        SandboxProcessOptions options;
        options.seedFile = seedFile;
        options.extraArguments = extraArguments;
        if (!sandbox_->start(options)) {
            ADD_FAILURE() << "the sandbox did not start: " << sandbox_->errorString().toStdString();
        }
    }

    // A sign-in client of its own, signed in with the password.
    static std::unique_ptr<auth::FirebaseAuth> signedInClient(const char* email, const char* password)
    {
        auto client = std::make_unique<auth::FirebaseAuth>(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(BackendService::auth), sandbox_->apiKey()), nullptr);
        runTask(client->signInWithEmailAndPassword(email, password));
        return client;
    }

    static firestore::FirestoreSettings documentSettings()
    {
        firestore::FirestoreSettings settings;
        settings.baseUrl = sandbox_->serviceUrl(BackendService::documents);
        settings.requestTimeoutMs = 3000;
        return settings;
    }
    static std::unique_ptr<firestore::Firestore> documentsOf(auth::FirebaseAuth& user,
                                                             const firestore::FirestoreSettings& settings)
    {
        return std::make_unique<firestore::Firestore>(settings, user.idTokenProvider());
    }
    static std::unique_ptr<firestore::Firestore> documentsOf(auth::FirebaseAuth& user)
    {
        return documentsOf(user, documentSettings());
    }

    // One of the sandbox-only operations under /sandbox/v1/.
    static HttpResponse postAdmin(const QString& operation, const Json& body)
    {
        HttpClient http;
        return runTask(http.postJson(QUrl(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/") + operation), body,
                                     HttpHeaders{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}}));
    }

    inline static SandboxProcess* sandbox_ = nullptr;
    inline static bool seeded_ = false;
};

} // namespace merovin::test
