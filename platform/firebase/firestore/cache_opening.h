#pragma once

#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QObject;

namespace merovin::firestore {

class CacheLock;
class LocalCache;

// What opening a cache folder gave: the cache (in memory when the folder could not be used) and the lock
// held on the folder.
struct OpenedCache {
    OpenedCache();
    OpenedCache(OpenedCache&&) noexcept;
    OpenedCache& operator=(OpenedCache&&) noexcept;
    ~OpenedCache();

    std::unique_ptr<CacheLock> lock; // null: memory only, or another process holds the folder
    std::unique_ptr<LocalCache> cache;
    bool heldElsewhere = false; // another process holds the folder's lock
    std::string openFailure;    // why the folder's database could not be opened; empty when it could
    std::exception_ptr error;   // nothing could be opened
};

using UncachedFields = std::map<std::string, std::vector<std::string>>;

// Takes the folder's lock and opens its cache; an empty folder, or one another process holds, gives a cache
// in memory. Never throws: a failure of everything is in `error`.
OpenedCache openCache(const QString& folder, const UncachedFields& uncachedFields);

// One open of a cache folder on a pool thread. When it is done, `report` runs on the thread of `context`
// (queued). The owner, on that thread, may take() the result at once instead: that waits for an open that
// is running, or opens right there when the pool has not started it. abandon() skips an open not started
// yet and waits for a running one, whose cache and lock are closed at once; the owner calls it before
// `context` goes. Besides posting the report, the worker touches nothing but this object.
class CacheOpening {
public:
    static std::shared_ptr<CacheOpening> start(QString folder, UncachedFields uncachedFields, QObject* context,
                                               std::function<void()> report);

    CacheOpening(QString folder, UncachedFields uncachedFields, QObject* context, std::function<void()> report);
    CacheOpening(const CacheOpening&) = delete;
    CacheOpening& operator=(const CacheOpening&) = delete;

    // The worker has stored its result (not taken yet).
    bool isReady() const;
    // Ready, and nothing could be opened.
    bool failed() const;
    // The result; once only.
    OpenedCache take();
    void abandon();

private:
    enum class Stage { queued, running, done, taken };

    void run();

    const QString folder_;
    const UncachedFields uncachedFields_;
    QObject* const context_;
    const std::function<void()> report_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    Stage stage_ = Stage::queued;
    OpenedCache result_;
};

} // namespace merovin::firestore
