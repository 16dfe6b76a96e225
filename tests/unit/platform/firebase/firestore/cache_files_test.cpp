/*
 * Opens a Firestore cache in a folder that starts with mode 0755 and checks that the folder ends
 * as 0700 and its files as 0600.
 */
#include "platform/firebase/firestore/firestore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace merovin::firestore {
namespace {

unsigned modeOf(const QString& path)
{
    struct stat info {};
    // The mask drops the file type bits. A failed stat gives 0, which matches no expected mode, so
    // a missing file fails the test too.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777U : 0U;
}

TEST(CacheFiles, TheCacheFolderAndItsFilesAreOwnerOnly)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("firestore/main"));
    // A folder left open by an older version is tightened too.
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    FirestoreSettings settings;
    settings.baseUrl = QStringLiteral("http://127.0.0.1:1");
    settings.cacheFolder = folder;
    Firestore db(settings, []() -> QCoro::Task<std::string> { co_return std::string(); });
    ASSERT_EQ(db.pendingWriteCount(), 0u); // opens the cache

    EXPECT_EQ(modeOf(folder), 0700U);
    // Checked while db is still open, since SQLite normally removes the -wal file when the last
    // connection closes.
    for (const char* name : {"/cache.sqlite", "/cache.sqlite-wal", "/LOCK"}) {
        EXPECT_EQ(modeOf(folder + QLatin1String(name)), 0600U) << name;
    }
}

} // namespace
} // namespace merovin::firestore
