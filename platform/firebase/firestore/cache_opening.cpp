/*
 * Opens a document cache folder under its lock, either directly through openCache() or once on a
 * pool thread through CacheOpening. The worker and the owner meet in stage_ and result_, both
 * guarded by mutex_: a queued open may be claimed by run(), take() or abandon(), and whichever
 * changes the stage first decides who opens. A finished result stays in result_ until the owner
 * takes or drops it, and the report is posted through the event loop of the context object.
 */
#include "platform/firebase/firestore/cache_opening.h"

#include "platform/files/owner_only.h"
#include "platform/firebase/firestore/cache_lock.h"
#include "platform/firebase/firestore/local_cache.h"

#include <QDir>
#include <QMetaObject>
#include <QThreadPool>

namespace merovin::firestore {

// Defaulted here because the header only forward-declares CacheLock and LocalCache, and unique_ptr
// needs the complete types to delete them.
OpenedCache::OpenedCache() = default;
OpenedCache::OpenedCache(OpenedCache&&) noexcept = default;
OpenedCache& OpenedCache::operator=(OpenedCache&&) noexcept = default;
OpenedCache::~OpenedCache() = default;

OpenedCache openCache(const QString& cacheFolder, const UncachedFields& uncachedFields)
{
    OpenedCache opened;
    try {
        QString folder = cacheFolder;
        if (!folder.isEmpty()) {
            const QString lockFile = QDir(folder).filePath(QStringLiteral("LOCK"));
            ensureOwnerOnlyFolder(folder);
            ensureOwnerOnlyFile(lockFile);
            opened.lock = std::make_unique<CacheLock>();
            if (!opened.lock->acquire(lockFile)) {
                opened.heldElsewhere = true;
                opened.lock.reset();
                folder.clear();
            }
        }
        // Only a failure of LocalCache itself falls back to memory, and the folder's lock then
        // stays held. A failure in the steps above, such as preparing the folder, lands in the
        // outer catch and leaves no cache at all.
        try {
            opened.cache = std::make_unique<LocalCache>(folder, uncachedFields);
        } catch (const std::exception& e) {
            opened.openFailure = e.what();
            opened.cache = std::make_unique<LocalCache>(QString(), uncachedFields);
        }
    } catch (...) {
        opened.error = std::current_exception();
        opened.cache.reset();
        opened.lock.reset();
    }
    return opened;
}

std::shared_ptr<CacheOpening> CacheOpening::start(QString folder, UncachedFields uncachedFields, QObject* context,
                                                  std::function<void()> report)
{
    auto opening =
        std::make_shared<CacheOpening>(std::move(folder), std::move(uncachedFields), context, std::move(report));
    if (QThreadPool* pool = QThreadPool::globalInstance()) {
        // The lambda shares ownership, so the object lives until run() returns even if the owner
        // has dropped its pointer.
        pool->start([opening] { opening->run(); });
    } else {
        opening->run(); // the pool is gone: open here, still reported later
    }
    return opening;
}

CacheOpening::CacheOpening(QString folder, UncachedFields uncachedFields, QObject* context,
                           std::function<void()> report)
    : folder_(std::move(folder)), uncachedFields_(std::move(uncachedFields)), context_(context),
      report_(std::move(report))
{
}

void CacheOpening::run()
{
    {
        const std::lock_guard lock(mutex_);
        if (stage_ != Stage::queued) {
            return; // taken or abandoned before it started
        }
        stage_ = Stage::running;
    }
    // Opened without the mutex, so that isReady() and failed() answer at once while the open is
    // still going on.
    OpenedCache opened = openCache(folder_, uncachedFields_);
    const std::lock_guard lock(mutex_);
    result_ = std::move(opened);
    stage_ = Stage::done;
    // Still under the lock: the owner's abandon() waits for it, so `context` is there.
    QMetaObject::invokeMethod(
        context_, [report = report_] { report(); }, Qt::QueuedConnection);
    finished_.notify_all();
}

bool CacheOpening::isReady() const
{
    const std::lock_guard lock(mutex_);
    return stage_ == Stage::done;
}

bool CacheOpening::failed() const
{
    const std::lock_guard lock(mutex_);
    return stage_ == Stage::done && result_.error;
}

OpenedCache CacheOpening::take()
{
    std::unique_lock lock(mutex_);
    if (stage_ == Stage::queued) {
        // Marked before unlocking: when the pool gets to run() later, it sees a stage other than
        // queued and returns, so the folder is not opened twice.
        stage_ = Stage::taken;
        lock.unlock();
        return openCache(folder_, uncachedFields_);
    }
    finished_.wait(lock, [this] { return stage_ != Stage::running; });
    stage_ = Stage::taken;
    return std::move(result_);
}

void CacheOpening::abandon()
{
    // Locals are destroyed in reverse order, so this must stay declared before `lock`.
    OpenedCache dropped; // closed after the lock is let go
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return stage_ != Stage::running; });
    stage_ = Stage::taken;
    dropped = std::move(result_);
}

} // namespace merovin::firestore
