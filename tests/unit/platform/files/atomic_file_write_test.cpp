/*
 * Writes files with writeFileAtomically in temporary folders, then looks at the content, the
 * permissions or the reported failure. The result converts to false on success and carries a path
 * and a problem on failure, which is why successful writes stand under EXPECT_FALSE.
 */
#include "platform/files/atomic_file_write.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened distinct from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(AtomicFileWrite, CreatesTheFolderAndReplacesTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a/b/settings.json");
    EXPECT_FALSE(writeFileAtomically(path, "first"));
    EXPECT_EQ(contentOf(path), "first");
    EXPECT_FALSE(writeFileAtomically(path, "second"));
    EXPECT_EQ(contentOf(path), "second");
}

TEST(AtomicFileWrite, OwnerOnlyRestrictsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("secrets.json");
    EXPECT_FALSE(writeFileAtomically(path, "{}", FileWriteOptions{.ownerOnly = true}));
    const auto permissions = QFile::permissions(path);
    EXPECT_TRUE(permissions.testFlag(QFileDevice::ReadOwner) && permissions.testFlag(QFileDevice::WriteOwner));
#ifndef Q_OS_WIN
    EXPECT_FALSE(permissions &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
#endif
}

TEST(AtomicFileWrite, NamesTheFolderItCannotCreate)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("plain-file");
    // Puts a plain file where the next write needs a folder, so creating "plain-file/inner" has to
    // fail.
    ASSERT_FALSE(writeFileAtomically(blocker, "x"));
    const auto failure = writeFileAtomically(blocker + "/inner/file.json", "y");
    ASSERT_TRUE(failure);
    // The failure names the folder, not the file that was to be written.
    EXPECT_EQ(failure->path, blocker + "/inner");
    EXPECT_EQ(failure->problem, "cannot create the folder");
    EXPECT_EQ(contentOf(blocker), "x");
}

} // namespace
} // namespace merovin
