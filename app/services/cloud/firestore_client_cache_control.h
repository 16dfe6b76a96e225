#pragma once

#include "app/services/cloud/firestore_cache_control.h"

#include <memory>

namespace merovin::firestore {
class Firestore;
}

namespace merovin {

// The cache control of the document store client: clearing forgets cached documents and keeps the
// outbox of unsent writes; the probe reads from the cache only; the lock is the cache folder's LOCK file.
// Holds the client weakly: once the client is dropped, the calls fail (unavailable) and the lock file is
// none; a call under way keeps the client until it ends.
class FirestoreClientCacheControl final : public FirestoreCacheControl {
public:
    explicit FirestoreClientCacheControl(std::weak_ptr<firestore::Firestore> client) : client_(std::move(client)) {}

    QCoro::Task<> clearPersistence() override;
    QCoro::Task<> readFromCache(const QString& documentPath) override;
    std::optional<QString> lockFile() const override;

private:
    std::shared_ptr<firestore::Firestore> lockClient() const;

    std::weak_ptr<firestore::Firestore> client_;
};

} // namespace merovin
