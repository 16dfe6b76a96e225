#pragma once

#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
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

    // A login with this e-mail and password, not signed in here.
    static void createLogin(const QString& email, const QString& password)
    {
        auth::FirebaseAuth creator(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(BackendService::auth), sandbox_->apiKey()), nullptr);
        runTask(creator.createUserWithEmailAndPassword(email.toStdString(), password.toStdString()));
    }
    // A new login with an e-mail of its own at `domain`, signed in; its uid into `uid` when given.
    static std::unique_ptr<auth::FirebaseAuth> newLogin(QString* uid = nullptr, const char* domain = "test.example")
    {
        auto client = std::make_unique<auth::FirebaseAuth>(
            auth::AuthSettings::forEmulator(sandbox_->serviceUrl(BackendService::auth), sandbox_->apiKey()), nullptr);
        const std::string email = firestore::Firestore::newDocumentId() + "@" + domain;
        const std::string created = runTask(client->createUserWithEmailAndPassword(email, "secret-pass")).uid;
        if (uid) {
            *uid = QString::fromStdString(created);
        }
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

    // The last sign-in code the sandbox mailed to `email`; empty when none.
    static QString mailedCode(const QString& email)
    {
        HttpClient http;
        HttpHeaders headers{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}};
        const QUrl url(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/outbox?email=") +
                       QUrl::toPercentEncoding(email.toLower()));
        const Json messages = parseJson(runTask(http.get(url, headers)).body).value_or(Json::object());
        QString code;
        for (const Json& message : messages.value("messages", Json::array())) {
            if (message.value("kind", "") == "EMAIL_SIGNIN") {
                code = QString::fromStdString(message.value("oobCode", ""));
            }
        }
        return code;
    }

    inline static SandboxProcess* sandbox_ = nullptr;
    inline static bool seeded_ = false;
};

} // namespace merovin::test
