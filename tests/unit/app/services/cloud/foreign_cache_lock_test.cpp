/*
 * Shows that a Firestore cache held by another process is recognised and left alone. Each run
 * prepares a folder with one cached document and an armed guard, then a forked child locks the
 * cache's LOCK file. The guard must log that it kept the cache, the client's own
 * clearPersistence() must throw, and the document must still be on disk. The second process has to
 * be real, because a record lock does not conflict within the process that owns it.
 */
#include "app/services/cloud/firestore_cache_guard.h"
#include "app/services/cloud/firestore_client_cache_control.h"
#include "platform/async/clock.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/local_cache.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace merovin {
namespace {

// On Linux the two kinds do not see each other on a local file, so a check that tries only one
// would miss the other.
enum class LockKind { flock, record };

// Another process holding a lock of one kind on a file, until destroyed.
class ForeignLock {
public:
    ForeignLock(const QString& path, LockKind kind)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        // Encoded before the fork, since allocating memory in the child could hang on a lock that
        // another thread held.
        const QByteArray native = QFile::encodeName(path);
        pid_t child = ::fork();
        if (child == 0) {
            // System calls only: the child of a threaded process.
            const int fd = ::open(native.constData(), O_RDWR | O_CREAT, 0600);
            // Zeroed l_start and l_len cover the whole file, whatever its length. The word struct
            // is needed, as flock also names a function.
            struct flock record {};
            record.l_type = F_WRLCK;
            record.l_whence = SEEK_SET;
            // Both calls return at once when the lock is taken, so the child answers either way
            // and the parent is not left waiting.
            const bool held = fd >= 0 && (kind == LockKind::flock ? ::flock(fd, LOCK_EX | LOCK_NB) == 0
                                                                  : ::fcntl(fd, F_SETLK, &record) == 0);
            const char answer = held ? '1' : '0';
            (void)::write(ready[1], &answer, 1);
            for (;;) {
                ::pause();
            }
        }
        // The parent's write end closes before the read, so a child that died early gives end of
        // file, not an endless wait.
        pid_ = child;
        ::close(ready[1]);
        char answer = '0';
        EXPECT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(answer, '1') << "the other process could not take its lock";
    }
    ~ForeignLock()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

const std::string kCached = "projects/merovin-sandbox/databases/(default)/documents/members/m1";

// A cache folder from an earlier run: one cached document, and the marker of a run that died in it.
class ForeignCacheLock : public ::testing::TestWithParam<LockKind> {
protected:
    void SetUp() override
    {
        cacheFolder_ = QDir(folder_.path()).filePath(QStringLiteral("cache"));
        // The temporary LocalCache is gone at the end of this statement, before client_ is made on
        // the same folder.
        firestore::LocalCache(cacheFolder_).storeDocument(kCached, firestore::Document{kCached, {}, {}, {}});
        FirestoreCacheGuard::inDirectory(folder_.path()).arm();
        firestore::FirestoreSettings settings;
        settings.baseUrl = QStringLiteral("http://127.0.0.1:9");
        settings.cacheFolder = cacheFolder_;
        client_ = std::make_shared<firestore::Firestore>(settings, []() -> QCoro::Task<std::string> { co_return ""; });
    }
    QString lockFile() const { return QDir(cacheFolder_).filePath(QStringLiteral("LOCK")); }
    // Reads through a new LocalCache, not client_, so the answer comes from disk.
    bool stillCached() const { return firestore::LocalCache(cacheFolder_).document(kCached).has_value(); }

    QTemporaryDir folder_;
    QString cacheFolder_;
    std::shared_ptr<firestore::Firestore> client_;
};

TEST_P(ForeignCacheLock, IsSeenAndNothingIsCleared)
{
    ForeignLock foreign(lockFile(), GetParam());
    EXPECT_TRUE(FirestoreCacheGuard::isHeldByAnotherProcess(lockFile()));

    QStringList log;
    test::runTask(guardFirestoreCache(
        folder_.path(), std::make_shared<FirestoreClientCacheControl>(client_),
        [&](const QString& line) { log << line; }, Clock::instance()));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("Firestore cache kept"))) << log.first().toStdString();

    // The client itself neither clears nor opens the cache another process holds.
    EXPECT_THROW(test::runTask(client_->clearPersistence()), firestore::FirestoreError);
    EXPECT_EQ(client_->pendingWriteCount(), 0u);
    client_.reset();
    EXPECT_TRUE(stillCached());
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ForeignCacheLock, ::testing::Values(LockKind::flock, LockKind::record));

} // namespace
} // namespace merovin
