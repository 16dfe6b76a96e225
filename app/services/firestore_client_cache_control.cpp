/*
 * Passes cache operations on to a document store client that may be destroyed earlier than this
 * object. The two coroutines go through client(), which throws once it is gone, whereas lockFile
 * answers none.
 */
#include "app/services/firestore_client_cache_control.h"

#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/resource_path.h"

#include <QDir>

namespace merovin {

firestore::Firestore& FirestoreClientCacheControl::client() const
{
    if (!client_) {
        throw firestore::FirestoreError("unavailable", "the document store client is gone");
    }
    return *client_;
}

QCoro::Task<> FirestoreClientCacheControl::clearPersistence()
{
    co_await client().clearPersistence();
}

QCoro::Task<> FirestoreClientCacheControl::readFromCache(const QString& documentPath)
{
    // A path that parses can still name a collection, which is refused as well.
    const auto path = firestore::ResourcePath::tryParse(documentPath.toStdString());
    if (!path || !path->isDocument()) {
        throw firestore::FirestoreError("invalid-argument", "not a document path: " + documentPath.toStdString());
    }
    // The document itself is dropped; the caller learns only whether the cache read succeeded.
    co_await client().getDocument(*path, firestore::Source::cache);
}

std::optional<QString> FirestoreClientCacheControl::lockFile() const
{
    if (!client_) {
        return std::nullopt;
    }
    const QString folder = client_->settings().cacheFolder;
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return QDir(folder).filePath(QStringLiteral("LOCK"));
}

} // namespace merovin
