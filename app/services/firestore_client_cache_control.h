#pragma once

#include "app/services/firestore_cache_control.h"
#include "platform/firebase/firestore/firestore.h"

#include <QPointer>

namespace merovin {

// The cache control of the document store client: clearing forgets cached documents and keeps the
// outbox of unsent writes; the probe reads from the cache only; the lock is the cache folder's LOCK file.
// It follows the client's lifetime: once the client is gone, every call fails with "unavailable".
class FirestoreClientCacheControl final : public FirestoreCacheControl {
public:
    explicit FirestoreClientCacheControl(firestore::Firestore& client) : client_(&client) {}

    QCoro::Task<> clearPersistence() override;
    QCoro::Task<> readFromCache(const QString& documentPath) override;
    std::optional<QString> lockFile() const override;

private:
    firestore::Firestore& client() const;

    QPointer<firestore::Firestore> client_;
};

} // namespace merovin
