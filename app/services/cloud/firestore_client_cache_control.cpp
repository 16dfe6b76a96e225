/*
 * Carries out the cache control on a Firestore client it does not own, locking the weak pointer
 * anew in each call so that a client dropped between two calls is noticed.
 */
#include "app/services/cloud/firestore_client_cache_control.h"

#include "platform/firebase/documents/resource_path.h"
#include "platform/firebase/firestore/firestore.h"

#include <QDir>

namespace merovin {

std::shared_ptr<firestore::Firestore> FirestoreClientCacheControl::lockClient() const
{
    std::shared_ptr<firestore::Firestore> client = client_.lock();
    if (!client) {
        throw firestore::FirestoreError("unavailable", "The document store client has been closed.");
    }
    return client;
}

QCoro::Task<> FirestoreClientCacheControl::clearPersistence()
{
    const std::shared_ptr<firestore::Firestore> client = lockClient();
    co_await client->clearPersistence();
}

QCoro::Task<> FirestoreClientCacheControl::readFromCache(const QString& documentPath)
{
    const auto path = firestore::ResourcePath::tryParse(documentPath.toStdString());
    // Checked before the client is locked, so a bad path is reported as such even after the client
    // has closed. "desktop_cache_probe/probe" names a document; "desktop_cache_probe" alone names
    // a collection and is refused.
    if (!path || !path->isDocument()) {
        throw firestore::FirestoreError("invalid-argument", "not a document path: " + documentPath.toStdString());
    }
    const std::shared_ptr<firestore::Firestore> client = lockClient();
    co_await client->getDocument(*path, firestore::Source::cache);
}

std::optional<QString> FirestoreClientCacheControl::lockFile() const
{
    // Locks directly and not through lockClient, because a dropped client means no known lock file
    // here, not an error.
    const std::shared_ptr<firestore::Firestore> client = client_.lock();
    if (!client) {
        return std::nullopt;
    }
    const QString folder = client->settings().cacheFolder;
    // An empty folder would make QDir point at the current directory, and a LOCK file there has
    // nothing to do with the cache.
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return QDir(folder).filePath(QStringLiteral("LOCK"));
}

} // namespace merovin
