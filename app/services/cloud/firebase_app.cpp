/*
 * Owns the process's Firebase clients and the order in which they come and go. initialize makes
 * identity and storage and only prepares the document store's settings; the store itself is made
 * by the first firestore() call, and from then on setFirestoreSettings refuses. Storage and the
 * document store take their tokens from the identity client, which is why it is made first and
 * dropped last. Whether the app counts as initialised depends on that identity client alone.
 */
#include "app/services/cloud/firebase_app.h"

#include "app/log/log_categories.h"
#include "platform/errors/error.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/storage/firebase_storage.h"
#include "platform/secrets/credential_store.h"

#include <QDebug>
#include <QPointer>
#include <stdexcept>

namespace merovin {

FirebaseApp& FirebaseApp::instance()
{
    static FirebaseApp app;
    return app;
}

FirebaseApp::~FirebaseApp() = default;

QCoro::Task<> FirebaseApp::initialize(FirebaseOptions options, std::shared_ptr<CredentialStore> credentials)
{
    // While the clients exist, the options and credentials of a further call are ignored; only
    // after reset does a new set take effect.
    if (!isInitialized()) {
        options_ = std::move(options);
        firestoreSettings_ = {};
        firestoreSettings_.baseUrl = options_.firestoreUrl();
        firestoreSettings_.listenAddress = options_.firestoreListenAddress();
        firestoreSettings_.projectId = options_.projectId;
        auth::AuthSettings authSettings;
        authSettings.identityToolkitUrl = options_.identityToolkitUrl();
        authSettings.secureTokenUrl = options_.secureTokenUrl();
        authSettings.apiKey = options_.apiKey;
        auth_ = std::make_unique<auth::FirebaseAuth>(authSettings, std::move(credentials));
        storage::StorageSettings storageSettings;
        storageSettings.baseUrl = options_.storageUrl();
        storageSettings.bucket = options_.storageBucket;
        // Needs auth_ already made, since storage gets its token provider from it.
        storage_ = std::make_unique<storage::FirebaseStorage>(storageSettings, auth_->idTokenProvider());
        sessionRestored_ = false;
    }
    if (sessionRestored_) {
        co_return;
    }
    // Set before the wait, so a call that arrives while the restore is under way does not start a
    // second one; it returns at once without waiting for the first.
    sessionRestored_ = true;
    try {
        co_await auth_->restoreSession();
    } catch (const auth::AuthError& error) {
        // Offline: the session stays stored and a later sign-in or restore uses it.
        qCInfo(lcFirebase).noquote() << "stored session not restored now:" << QString::fromStdString(error.code());
    }
}

void FirebaseApp::setFirestoreSettings(firestore::FirestoreSettings settings)
{
    if (firestore_) {
        throw firestore::FirestoreError("failed-precondition",
                                        "The document store is already in use; its settings can no longer change.");
    }
    firestoreSettings_ = std::move(settings);
}

void FirebaseApp::requireInitialized() const
{
    if (!isInitialized()) {
        throw Error({"firebase_app", "not-initialized"}, "the default Firebase app is not initialized");
    }
}

auth::FirebaseAuth& FirebaseApp::auth()
{
    requireInitialized();
    return *auth_;
}

std::map<std::string, std::vector<std::string>> FirebaseApp::accountSecretFields()
{
    return {{"users", {"apiKey", "privateKey", "smartTap"}}};
}

firestore::Firestore& FirebaseApp::firestore()
{
    requireInitialized();
    if (!firestore_) {
        // A holder of firestoreHandle() may have locked the store and kept it past reset, when
        // auth_ is gone. The QPointer is then null and the lambda gives an empty user id instead
        // of touching a destroyed object.
        const QPointer<auth::FirebaseAuth> auth(auth_.get());
        // Queued writes belong to the user who made them and wait for that user's sign-in.
        firestore::FirestoreSettings settings = firestoreSettings_;
        // Set on the copy at creation, so settings handed in through setFirestoreSettings cannot
        // leave these fields out, and firestoreSettings() goes on returning what was given.
        settings.uncachedFields = accountSecretFields();
        firestore_ = std::make_shared<firestore::Firestore>(settings, auth_->idTokenProvider(), [auth] {
            return auth && auth->currentUser() ? auth->currentUser()->uid : std::string();
        });
        QObject::connect(auth_.get(), &auth::FirebaseAuth::authStateChanged, firestore_.get(),
                         &firestore::Firestore::userChanged);
    }
    return *firestore_;
}

std::weak_ptr<firestore::Firestore> FirebaseApp::firestoreHandle()
{
    // Called for its effect: it creates the store when there is none, so the handle returned is
    // not empty, and it throws when the app is not initialised.
    firestore();
    return firestore_;
}

storage::FirebaseStorage& FirebaseApp::storage()
{
    requireInitialized();
    return *storage_;
}

// Afterwards isInitialized() is false and initialize can build new clients and restore the session
// again. A store that someone has locked through a handle lives until they release it.
void FirebaseApp::reset()
{
    // The document store and storage ask auth for tokens: they go first.
    firestore_.reset();
    storage_.reset();
    auth_.reset();
    firestoreSettings_ = {};
    sessionRestored_ = false;
}

} // namespace merovin
