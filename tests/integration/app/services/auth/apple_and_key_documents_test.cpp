/*
 * Runs the Apple desktop sign-in and the no-store document read against the sandbox backend. SetUp
 * points process-wide state (FirebaseApp, AuthEndpoints, PreferencesStore) at the sandbox, and
 * TearDown undoes it, so these tests cannot share a process in parallel. In the Apple tests a
 * launch hook stands in for opening the browser, and the fixture's helper can then use the
 * captured authorize URL to answer as Apple. The document test builds its own Firestore clients,
 * with separate cache folders, on the signed-in user's token provider.
 */
#include "app/config/auth_endpoints.h"
#include "app/config/firebase_options.h"
#include "app/services/auth/apple_desktop_auth_service.h"
#include "app/services/auth/auth_service.h"
#include "app/services/cloud/cloud_clients.h"
#include "app/services/cloud/firebase_app.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/http/http_client.h"
#include "platform/http/url_path.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace merovin {
namespace {

using test::runTask;

class AppleAndKeyDocuments : public test::SandboxSuite {
protected:
    // Member initialisers run before SetUp, so this wraps the FirebaseApp singleton before it has
    // been initialised for the test.
    std::shared_ptr<CloudClients> clients_ = std::make_shared<CloudClients>(FirebaseApp::instance());

    void SetUp() override
    {
        // A failed assertion here skips the test body but not TearDown, which is why TearDown
        // checks isInitialized before it touches auth.
        ASSERT_TRUE(sandbox_ && sandbox_->isRunning());
        PreferencesStore::setInstance(std::make_shared<MemoryPreferences>());
        FirebaseOptions options;
        options.projectId = QStringLiteral("merovin-sandbox");
        options.apiKey = sandbox_->apiKey();
        options.backendUrl = sandbox_->serviceUrl(test::BackendService::auth);
        runTask(FirebaseApp::instance().initialize(options, nullptr));
        // Copied, changed and set back after initialize, so settings other than the base URL keep
        // their values.
        firestore::FirestoreSettings settings = FirebaseApp::instance().firestoreSettings();
        settings.baseUrl = sandbox_->serviceUrl(test::BackendService::documents);
        FirebaseApp::instance().setFirestoreSettings(settings);
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        // The relay that receives Apple's answer belongs to the web app, so that address has to
        // lead to the sandbox as well.
        endpoints.webAppUrl = endpoints.backendUrl;
        AuthEndpoints::setForTesting(endpoints);
    }
    void TearDown() override
    {
        if (FirebaseApp::instance().isInitialized()) {
            FirebaseApp::instance().auth().signOut();
        }
        FirebaseApp::instance().reset();
        AuthEndpoints::resetForTesting();
        // Returning false reports that no browser opened, which makes a sign-in fail with
        // apple-browser-unavailable instead of waiting for an answer.
        AppleDesktopAuthService::defaultLaunch = [](const QUrl&) { return false; };
        AuthService::hooks() = AuthService::defaultHooks();
        PreferencesStore::setInstance(nullptr);
    }

    // Plays Apple and the browser: mints Apple's ID token for the digest the page received, posts Apple's
    // answer to the web app's relay and sends the relay's form on to the desk's listener.
    static HttpResponse relayAppleAnswer(const QUrl& authorizeUrl, const QString& email, const QString& user,
                                         const QString& stateOverride = {})
    {
        const QUrlQuery query(authorizeUrl);
        HttpClient http;
        // The subject is derived from the e-mail, so repeated calls for one address mint tokens
        // for the same Apple user. The nonce is copied from the authorize URL, which ties the
        // token to this sign-in attempt.
        const Json mint = {{"providerId", "apple.com"},
                           {"sub", ("apple-" + email).toStdString()},
                           {"email", email.toStdString()},
                           {"nonceHash", query.queryItemValue(QStringLiteral("nonce")).toStdString()}};
        const HttpResponse minted =
            runTask(http.postJson(QUrl(sandbox_->baseUrl() + QStringLiteral("/sandbox/v1/idpToken")), mint,
                                  HttpHeaders{{"X-Sandbox-Admin-Key", sandbox_->adminKey()}}));
        const QString token =
            QString::fromStdString(parseJson(minted.body).value_or(Json::object()).value("token", ""));
        // Fully decoded, because postForm is given plain values; a state left partly
        // percent-encoded would not match the one the desk issued.
        const QString state =
            stateOverride.isEmpty() ? query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) : stateOverride;
        QueryItems fields = {{QStringLiteral("state"), state}, {QStringLiteral("id_token"), token}};
        // Apple sends the user field only on the first authorisation, so an empty argument leaves
        // the field out rather than posting it blank.
        if (!user.isEmpty()) {
            fields.append({QStringLiteral("user"), user});
        }
        const HttpResponse page = runTask(
            http.postForm(QUrl(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)), fields));
        // The relay answers with an HTML form whose action is the desk listener's address. The
        // same fields go there, and the caller gets the listener's response, not the relay's.
        const QRegularExpression action(QStringLiteral("action=\"([^\"]+)\""));
        const QString listener = action.match(QString::fromUtf8(page.body)).captured(1);
        return runTask(http.postForm(QUrl(listener), fields));
    }
};

TEST_F(AppleAndKeyDocuments, AppleSignInCompletesThroughTheRelayAndAForeignStateIsRefused)
{
    if (sandbox_->isExternal()) {
        GTEST_SKIP() << "mints provider tokens through the sandbox's admin endpoint";
    }
    const QString email = QString::fromStdString(firestore::Firestore::newDocumentId()) + "@apple.example";
    std::optional<QUrl> opened;
    AppleDesktopAuthService::defaultLaunch = [&opened](const QUrl& url) {
        opened = url;
        return true;
    };
    bool handedOff = false;
    bool done = false;
    std::exception_ptr failure;
    // Not run through runTask: the sign-in can finish only after this same function has played
    // Apple's part, so waiting for it here would never end. The exception is kept because nobody
    // awaits the task.
    auto run = [&]() -> QCoro::Task<> {
        try {
            co_await AuthService::signInWithApple(clients_, QStringLiteral("Signed in"),
                                                  [&handedOff] { handedOff = true; });
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    };
    // A QCoro task starts at once and runs to its first real suspension, so the launch hook must
    // have been called by the time this returns.
    run();
    ASSERT_TRUE(opened);
    const QUrlQuery query(*opened);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("response_mode")), QStringLiteral("form_post"));
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    ASSERT_TRUE(state.startsWith(QStringLiteral("wd1.")));

    QString foreign = state;
    // Changes just the last character: a state ending in 0 now ends in 1, and one ending in
    // anything else now ends in 0. The length and prefix stay valid, so only the full comparison
    // can refuse it.
    foreign[foreign.size() - 1] = foreign.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_EQ(relayAppleAnswer(*opened, email, {}, foreign).status, 404) << "a state off by one character";
    // A refused answer must leave the attempt pending, or a stray post could end the real sign-in.
    EXPECT_FALSE(done);

    // The padding in the first name is deliberate: " Ana " and "Horvat" have to come out as "Ana
    // Horvat" below.
    const HttpResponse page =
        relayAppleAnswer(*opened, email, QStringLiteral(R"({"name":{"firstName":" Ana ","lastName":"Horvat"}})"));
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.header("Cache-Control"), "no-store");
    // The page is answered before the sign-in has finished, so the event loop is pumped for up to
    // 200 x 25 ms, about five seconds.
    for (int i = 0; i < 200 && !done; ++i) {
        QTest::qWait(25);
    }
    ASSERT_TRUE(done);
    ASSERT_FALSE(failure);
    EXPECT_TRUE(handedOff);
    ASSERT_TRUE(AuthService::hasSession(*clients_));
    const auto user = FirebaseApp::instance().auth().currentUser();
    EXPECT_EQ(QString::fromStdString(user->email), email.toLower());
    EXPECT_EQ(QString::fromStdString(user->displayName), QStringLiteral("Ana Horvat"));
    EXPECT_ANY_THROW(relayAppleAnswer(*opened, email, {})) << "the listener is closed";
}

TEST_F(AppleAndKeyDocuments, ACancelledAppleSignInEndsWithoutAFailure)
{
    // The cancel is queued so that it runs from the event loop, after the launch has returned. A
    // direct call would cancel from inside the launch itself.
    AppleDesktopAuthService::defaultLaunch = [](const QUrl&) {
        QMetaObject::invokeMethod(
            qApp, [] { AuthService::cancelPendingAppleSignIn(); }, Qt::QueuedConnection);
        return true;
    };
    // A cancellation must end the task normally; an exception would come out of runTask and fail
    // the test.
    runTask(AuthService::signInWithApple(clients_, QStringLiteral("Signed in"), {}));
    EXPECT_FALSE(AuthService::hasSession(*clients_));
    AppleDesktopAuthService::defaultLaunch = [](const QUrl&) { return false; };
    try {
        runTask(AuthService::signInWithApple(clients_, QStringLiteral("Signed in"), {}));
        FAIL() << "no browser, yet no failure";
    } catch (const AuthFailure& failure) {
        EXPECT_EQ(failure.code(), QStringLiteral("apple-browser-unavailable"));
    }
}

TEST_F(AppleAndKeyDocuments, ADocumentReadWithoutStoreNeverReachesTheDiskCache)
{
    const QString email = QString::fromStdString(firestore::Firestore::newDocumentId()) + "@keys.example";
    runTask(FirebaseApp::instance().auth().createUserWithEmailAndPassword(email.toStdString(), "secret-1"));
    const std::string uid = FirebaseApp::instance().auth().currentUser()->uid;
    QTemporaryDir folder;
    firestore::FirestoreSettings settings = FirebaseApp::instance().firestoreSettings();
    settings.cacheFolder = folder.path();
    // A client of its own, with a cache folder on disk but the signed-in user's tokens, so the
    // backend accepts access to that user's document.
    firestore::Firestore db(settings, FirebaseApp::instance().auth().idTokenProvider());
    runTask(db.doc("users/" + uid).set(firestore::Map{{"apiKey", "secret-key"}, {"companyName", "Shop"}}));
    const firestore::DocumentSnapshot fresh = runTask(db.doc("users/" + uid).get(firestore::Source::serverNoStore));
    ASSERT_TRUE(fresh.exists());
    EXPECT_EQ(*fresh.data().find("apiKey"), firestore::Value("secret-key"));
    EXPECT_FALSE(fresh.metadata().fromCache);

    // A client that only ever read it without store has nothing of it on disk.
    QTemporaryDir other;
    settings.cacheFolder = other.path();
    firestore::Firestore clean(settings, FirebaseApp::instance().auth().idTokenProvider());
    runTask(clean.doc("users/" + uid).get(firestore::Source::serverNoStore));
    // The cache source may not fall back to the server, so with nothing stored the read has to
    // throw.
    EXPECT_THROW(runTask(clean.doc("users/" + uid).get(firestore::Source::cache)), firestore::FirestoreError);
    // The no-store source is accepted for single documents; a collection read with it throws.
    EXPECT_THROW(runTask(clean.collection("users").get(firestore::Source::serverNoStore)), firestore::FirestoreError);
}

} // namespace
} // namespace merovin
