#pragma once

#include "app/config/firebase_options.h"
#include "platform/firebase/firestore/firestore_settings.h"

#include <QCoroTask>
#include <memory>

namespace merovin {
class CredentialStore;
}
namespace merovin::auth {
class FirebaseAuth;
}
namespace merovin::firestore {
class Firestore;
}
namespace merovin::storage {
class FirebaseStorage;
}

namespace merovin {

// The process-wide default app: its options and its clients (identity, document store, object storage).
// The document store's client is created at its first use, so that its settings can be given before.
// Lives on the UI thread.
class FirebaseApp {
public:
    static FirebaseApp& instance();

    ~FirebaseApp();

    bool isInitialized() const { return auth_ != nullptr; }
    const FirebaseOptions& options() const { return options_; }

    // Creates the clients once (later calls keep them) and restores the stored session once; a session
    // that cannot be restored for want of a network stays stored and does not fail the call.
    QCoro::Task<> initialize(FirebaseOptions options, std::shared_ptr<CredentialStore> credentials);

    // The document store's settings; refused (failed-precondition) once its client exists.
    const firestore::FirestoreSettings& firestoreSettings() const { return firestoreSettings_; }
    // The fields of an account's `users` document that carry its keys: the document cache never holds them.
    static std::map<std::string, std::vector<std::string>> accountSecretFields();
    void setFirestoreSettings(firestore::FirestoreSettings settings);

    // The clients; each throws Error ("firebase_app", "not-initialized") before initialize. The references last until reset.
    auth::FirebaseAuth& auth();
    firestore::Firestore& firestore();
    storage::FirebaseStorage& storage();
    // The document store's client for holders that may outlive a reset: empty once the client is dropped.
    std::weak_ptr<firestore::Firestore> firestoreHandle();

    // Drops the clients (at the end of the run, and between tests).
    void reset();

private:
    FirebaseApp() = default;
    void requireInitialized() const;

    FirebaseOptions options_;
    firestore::FirestoreSettings firestoreSettings_;
    std::unique_ptr<auth::FirebaseAuth> auth_;
    std::shared_ptr<firestore::Firestore> firestore_;
    std::unique_ptr<storage::FirebaseStorage> storage_;
    bool sessionRestored_ = false;
};

} // namespace merovin
