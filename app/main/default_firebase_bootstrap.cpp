#include "app/main/firebase_bootstrap.h"

#include "app/services/firestore_cache_control.h"

namespace merovin {

namespace {

// The cache of a client that has not opened one on disk: there is nothing to clear or lock, and a read
// from it finds nothing.
class EmptyCacheControl final : public FirestoreCacheControl {
public:
    QCoro::Task<> clearPersistence() override { co_return; }
    QCoro::Task<> readFromCache(const QString&) override { co_return; }
    std::optional<QString> lockFile() const override { return std::nullopt; }
};

// The REST clients need no connection to be initialised: the default app exists once its options are
// read from the build's settings.
class DefaultFirebaseBootstrap final : public FirebaseBootstrap {
public:
    QCoro::Task<> initializeApp() override
    {
        cache_ = std::make_shared<EmptyCacheControl>();
        hasApp_ = true;
        co_return;
    }
    void configureFirestore() override {}
    bool hasApp() const override { return hasApp_; }
    std::shared_ptr<FirestoreCacheControl> cacheControl() override { return cache_; }

private:
    bool hasApp_ = false;
    std::shared_ptr<FirestoreCacheControl> cache_;
};

} // namespace

std::unique_ptr<FirebaseBootstrap> createDefaultFirebaseBootstrap()
{
    return std::make_unique<DefaultFirebaseBootstrap>();
}

} // namespace merovin
