#pragma once

#include <QCoroTask>
#include <memory>

namespace merovin {

class FirebaseApp;
class FirestoreCacheControl;

// What the start-up needs of the cloud clients: initialising the default app with the build's project
// options, turning on the document store's persistence with an unlimited cache, and its cache control.
class FirebaseBootstrap {
public:
    virtual ~FirebaseBootstrap() = default;

    // Starts ahead what initializing the app waits on, so that it runs beside the steps before.
    virtual void prepareApp() {}
    virtual QCoro::Task<> initializeApp() = 0;
    // Persistence on, cache size unlimited; fails with the client's error.
    virtual void configureFirestore() = 0;
    // True once a default app exists.
    virtual bool hasApp() const = 0;
    // The cache of the default app's document store; none before initializeApp succeeded.
    virtual std::shared_ptr<FirestoreCacheControl> cacheControl() = 0;
};

// The bootstrap of `app`'s REST clients configured by the build's settings.
std::unique_ptr<FirebaseBootstrap> createDefaultFirebaseBootstrap(FirebaseApp& app);

} // namespace merovin
