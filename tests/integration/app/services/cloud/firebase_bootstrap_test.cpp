/*
 * Starts the app's default Firebase bootstrap against a sandbox and checks what it leaves behind:
 * the cache folder, a restored session, queued writes and the bytes of the cache files. The
 * fixture steers the bootstrap through environment variables and an in-memory credential store, so
 * nothing touches the user's own data folder. FirebaseApp is a process-wide instance, so TearDown
 * resets it after each test. Within a test the order is fixed: initialise the app, set the
 * document store's address, then configure the cache.
 */
#include "app/services/cloud/firebase_app.h"
#include "app/services/cloud/firebase_bootstrap.h"
#include "app/services/cloud/firestore_cache_control.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/secrets/credential_store_provider.h"
#include "platform/secrets/fakes/memory_credential_store.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_process.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedVariable {
public:
    // The old value is read in the initialisers, before the body overwrites it. qgetenv returns an
    // empty array both for an unset and for an empty variable, so had_ records which it was. The
    // name is kept as a pointer and must outlive the object, as the literals used here do.
    ScopedVariable(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name_, value.toUtf8());
    }
    ~ScopedVariable()
    {
        if (had_) {
            qputenv(name_, old_);
        } else {
            // A variable that did not exist is removed rather than set to an empty value, which
            // qEnvironmentVariableIsSet would report as set.
            qunsetenv(name_);
        }
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// The default bootstrap against a sandbox of its own (or the services MEROVIN_TEST_BACKEND_URL names: the
// identity service through MEROVIN_BACKEND_URL, the document store set before the cache), with the data
// folder and the credential store of the test.
class DefaultBootstrap : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appData_.isValid());
        // The sandbox has to be running before its addresses and key are read below. The variables
        // must in turn be set before a test creates its bootstrap.
        ASSERT_TRUE(sandbox_.start()) << sandbox_.errorString().toStdString();
        localAppData_ = std::make_unique<ScopedVariable>("LOCALAPPDATA", appData_.path());
        backend_ = std::make_unique<ScopedVariable>("MEROVIN_BACKEND_URL", identityUrl());
        apiKey_ = std::make_unique<ScopedVariable>("MEROVIN_FIREBASE_API_KEY", sandbox_.apiKey());
        CredentialStoreProvider::setInstance(credentials_);
    }
    void TearDown() override
    {
        // Drops the clients while the sandbox, the variables and the temporary folder still exist;
        // those are fixture members and are destroyed after TearDown.
        FirebaseApp::instance().reset();
        CredentialStoreProvider::setInstance(nullptr);
    }

    QString identityUrl() const { return sandbox_.serviceUrl(test::BackendService::auth); }
    QString documentsUrl() const { return sandbox_.serviceUrl(test::BackendService::documents); }

    // Points the document store at its service when that is not the identity service's address.
    static void useDocumentService(const QString& url)
    {
        // Copies the settings, changes the address and hands the whole set back, so the other
        // settings keep their values.
        firestore::FirestoreSettings settings = FirebaseApp::instance().firestoreSettings();
        settings.baseUrl = url;
        FirebaseApp::instance().setFirestoreSettings(std::move(settings));
    }

    // Performs the complete start in its required order. The address comes before
    // configureFirestore because the settings can no longer be changed once the client is in use.
    // Calling it again after a reset of the app acts as the next program start.
    std::unique_ptr<FirebaseBootstrap> started()
    {
        auto bootstrap = createDefaultFirebaseBootstrap(FirebaseApp::instance());
        test::runTask(bootstrap->initializeApp());
        useDocumentService(documentsUrl());
        bootstrap->configureFirestore();
        return bootstrap;
    }

    QString cacheFolder() const
    {
        // Spelled out here instead of being read from the app, so a change in the folder layout
        // makes the comparison in the first test fail.
        return QDir(appData_.path()).filePath(QStringLiteral("firestore/[DEFAULT]/merovin-sandbox/main"));
    }

    QTemporaryDir appData_;
    test::SandboxProcess sandbox_;
    // Lives as long as the test, not the app: a reset of FirebaseApp leaves the stored session
    // here for the next start.
    std::shared_ptr<MemoryCredentialStore> credentials_ = std::make_shared<MemoryCredentialStore>();
    std::unique_ptr<ScopedVariable> localAppData_;
    std::unique_ptr<ScopedVariable> backend_;
    std::unique_ptr<ScopedVariable> apiKey_;
};

TEST_F(DefaultBootstrap, OpensTheDefaultAppWithItsCacheUnderTheDataFolder)
{
    auto bootstrap = createDefaultFirebaseBootstrap(FirebaseApp::instance());
    // Creating the bootstrap has no effect on the app yet: there is no app and no cache control
    // until the start has run.
    EXPECT_FALSE(bootstrap->hasApp());
    EXPECT_EQ(bootstrap->cacheControl(), nullptr);

    test::runTask(bootstrap->initializeApp());
    useDocumentService(documentsUrl());
    bootstrap->configureFirestore();
    ASSERT_TRUE(bootstrap->hasApp());
    EXPECT_TRUE(QFileInfo(cacheFolder()).isDir());

    FirebaseApp& app = FirebaseApp::instance();
    EXPECT_EQ(app.options().backendUrl, identityUrl());
    EXPECT_FALSE(app.auth().currentUser().has_value());
    // Held in a local on purpose of the last two checks, which use it after the app has dropped
    // its clients.
    const auto control = bootstrap->cacheControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->lockFile(), QDir(cacheFolder()).filePath(QStringLiteral("LOCK")));
    EXPECT_EQ(app.firestore().settings().cacheFolder, cacheFolder());
    EXPECT_EQ(app.firestore().settings().baseUrl, documentsUrl());

    // Once the client is in use, its settings stay.
    EXPECT_THROW(bootstrap->configureFirestore(), firestore::FirestoreError);

    // Dropping the clients leaves the control without a client, not with a dangling one.
    app.reset();
    EXPECT_EQ(control->lockFile(), std::nullopt);
    EXPECT_THROW(test::runTask(control->clearPersistence()), firestore::FirestoreError);
}

TEST_F(DefaultBootstrap, AStoredSessionIsRestoredAtTheNextStart)
{
    std::string uid;
    {
        // The scope ends the first bootstrap before the app is reset, so the session can only come
        // back through the credential store.
        auto bootstrap = started();
        const std::string email = firestore::Firestore::newDocumentId() + "@test.example";
        uid = test::runTask(FirebaseApp::instance().auth().createUserWithEmailAndPassword(email, "secret-pass")).uid;
    }
    FirebaseApp::instance().reset();

    auto bootstrap = started();
    const auto& user = FirebaseApp::instance().auth().currentUser();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->uid, uid);
}

TEST_F(DefaultBootstrap, ClearingTheCacheKeepsAWriteWaitingInTheOutbox)
{
    if (sandbox_.isExternal()) {
        GTEST_SKIP() << "an external back end cannot be stopped";
    }
    auto bootstrap = started();
    FirebaseApp& app = FirebaseApp::instance();
    const std::string email = firestore::Firestore::newDocumentId() + "@test.example";
    const std::string uid = test::runTask(app.auth().createUserWithEmailAndPassword(email, "secret-pass")).uid;
    firestore::Firestore& db = app.firestore();
    const std::string path = "members/" + firestore::Firestore::newDocumentId();

    // The back end is gone: the write waits in the outbox.
    sandbox_.stop();
    // The task finishes although the server is stopped: the write is accepted locally and counted
    // as pending, and no error is thrown.
    test::runTask(db.doc(path).set(firestore::Map{{"userId", uid}, {"n", 1}}));
    ASSERT_EQ(db.pendingWriteCount(), 1u);

    // Clearing must drop cached documents but not this write, which exists nowhere else while the
    // server is down.
    test::runTask(bootstrap->cacheControl()->clearPersistence());
    EXPECT_EQ(db.pendingWriteCount(), 1u);

    // Back again, the write reaches the server.
    ASSERT_TRUE(sandbox_.restart()) << sandbox_.errorString().toStdString();
    test::runTask(db.flushOutbox());
    EXPECT_EQ(db.pendingWriteCount(), 0u);
    // Reads from the server explicitly, since the local cache could answer with the client's own
    // copy and prove nothing about delivery.
    const auto snapshot = test::runTask(db.doc(path).get(firestore::Source::server));
    EXPECT_TRUE(snapshot.exists());
}

TEST_F(DefaultBootstrap, TheAccountsKeysNeverReachTheCacheFiles)
{
    // The returned bootstrap is dropped at once; the test goes on with the clients that
    // FirebaseApp holds.
    started();
    FirebaseApp& app = FirebaseApp::instance();
    const std::string email = firestore::Firestore::newDocumentId() + "@test.example";
    const std::string uid = test::runTask(app.auth().createUserWithEmailAndPassword(email, "secret-pass")).uid;
    firestore::Firestore& db = app.firestore();
    const firestore::DocumentReference account = db.doc("users/" + uid);
    // Written by this client, then read back through the cache's default path.
    test::runTask(account.set(firestore::Map{{"name", "Ana"},
                                             {"apiKey", "KEY-WRITTEN-BY-THE-DESK"},
                                             {"privateKey", firestore::Map{{"pem", "PEM-WRITTEN-BY-THE-DESK"}}}}));
    const auto read = test::runTask(account.get());
    EXPECT_EQ(*read.get("apiKey"), firestore::Value("KEY-WRITTEN-BY-THE-DESK")) << "the caller still gets them";
    // Reading from the cache alone shows the key was left out of the stored copy. The name check
    // on the next line shows that the rest of the document was stored.
    EXPECT_FALSE(test::runTask(account.get(firestore::Source::cache)).data().contains("apiKey"));
    EXPECT_EQ(*test::runTask(account.get(firestore::Source::cache)).get("name"), firestore::Value("Ana"));
    for (const QString& file : QDir(cacheFolder()).entryList(QDir::Files)) {
        QFile content(QDir(cacheFolder()).filePath(file));
        ASSERT_TRUE(content.open(QIODevice::ReadOnly));
        // Searches the raw bytes, so a secret is found wherever in a file it lies, including in
        // records that a read through the client would no longer return.
        const QByteArray bytes = content.readAll();
        EXPECT_FALSE(bytes.contains("KEY-WRITTEN-BY-THE-DESK")) << file.toStdString();
        EXPECT_FALSE(bytes.contains("PEM-WRITTEN-BY-THE-DESK")) << file.toStdString();
    }
}

} // namespace
} // namespace merovin
