#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace merovin {

// What the cache guard needs of the document store's client with its local cache.
class FirestoreCacheControl {
public:
    virtual ~FirestoreCacheControl() = default;

    // Clears the local cache of documents and queries. Writes that were not sent yet stay queued.
    virtual QCoro::Task<> clearPersistence() = 0;
    // Reads one document from the local cache only (it need not exist there).
    virtual QCoro::Task<> readFromCache(const QString& documentPath) = 0;
    // The file the client locks while it has the cache open; none when it is not known.
    virtual std::optional<QString> lockFile() const = 0;
};

} // namespace merovin
