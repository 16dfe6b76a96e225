#include "app/services/cloud/firebase_bootstrap.h"

#include "app/config/firebase_options.h"
#include "app/services/cloud/firebase_app.h"
#include "app/services/cloud/firestore_client_cache_control.h"
#include "platform/files/app_folders.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/secrets/credential_store_provider.h"

#include <QCoreApplication>
#include <memory>

namespace merovin {

namespace {

// The default app of the REST clients, with the build's project options and the document store's
// cache under the local application-data folder.
class DefaultFirebaseBootstrap final : public FirebaseBootstrap {
public:
    explicit DefaultFirebaseBootstrap(FirebaseApp& app) : app_(app) {}

    void prepareApp() override { CredentialStoreProvider::prepare(); }

    QCoro::Task<> initializeApp() override
    {
        std::shared_ptr<CredentialStore> credentials = co_await CredentialStoreProvider::open();
        FirebaseApp& app = app_;
        co_await app.initialize(FirebaseOptions::fromEnvironment(), std::move(credentials));
        if (!dropAtQuit_ && QCoreApplication::instance() != nullptr) {
            // The clients go while the application object is still there.
            FirebaseApp* target = &app_;
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [target] { target->reset(); });
            dropAtQuit_ = true;
        }
        hasApp_ = true;
    }

    void configureFirestore() override
    {
        FirebaseApp& app = app_;
        firestore::FirestoreSettings settings = app.firestoreSettings();
        settings.cacheFolder = firestore::defaultCacheFolder(localAppDataFolder(), app.options().projectId);
        if (!ensureFolder(settings.cacheFolder)) {
            throw firestore::FirestoreError("unavailable", "The cache folder cannot be created: " +
                                                               settings.cacheFolder.toStdString());
        }
        app.setFirestoreSettings(std::move(settings));
    }

    bool hasApp() const override { return hasApp_; }

    std::shared_ptr<FirestoreCacheControl> cacheControl() override
    {
        if (!hasApp_) {
            return nullptr;
        }
        // Follows the current client: a control made before the clients were reset finds its client gone.
        return std::make_shared<FirestoreClientCacheControl>(app_.firestoreHandle());
    }

private:
    FirebaseApp& app_;
    bool hasApp_ = false;
    bool dropAtQuit_ = false;
};

} // namespace

std::unique_ptr<FirebaseBootstrap> createDefaultFirebaseBootstrap(FirebaseApp& app)
{
    return std::make_unique<DefaultFirebaseBootstrap>(app);
}

} // namespace merovin
