#pragma once

#include "app/services/cloud/firestore_cache_control.h"

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// The cache control of the document store client: clearing forgets cached documents and keeps the
// outbox of unsent writes; the probe reads from the cache only; the lock is the cache folder's LOCK file.
class FirestoreClientCacheControl final : public FirestoreCacheControl {
public:
    explicit FirestoreClientCacheControl(firestore::Firestore& client) : client_(client) {}

    QCoro::Task<> clearPersistence() override;
    QCoro::Task<> readFromCache(const QString& documentPath) override;
    std::optional<QString> lockFile() const override;

private:
    firestore::Firestore& client_;
};

} // namespace merovin
