/*
 * Runs an ObjectStore on a real SQLite file and a real folder, both inside a temporary directory
 * made anew for each test. The tests write through the store, then check two sides against each
 * other: the row that find returns and the files on disk. Between writes they break things on
 * purpose, with a trigger that refuses inserts or with a leftover file and a loosened folder mode.
 * After that the old object must still read whole and the folder must hold exactly one file.
 */
#include "platform/sqlite/sqlite_database.h"
#include "tools/sandbox/storage/object_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace merovin::sandbox {
namespace {

unsigned modeOf(const QString& path)
{
    struct stat info {};
    // The mask drops the file type bits, so a regular file of mode 0100600 gives 0600. A failed
    // stat gives 0, which matches neither mode expected below.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777U : 0U;
}

class ObjectStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString objectsFolder() const { return folder_.filePath(QStringLiteral("objects")); }
    QStringList files() const { return QDir(objectsFolder()).entryList(QDir::Files | QDir::Hidden); }

    // The stored bytes agree with the stored size and digest.
    static void expectWhole(ObjectStore& store, const QByteArray& expected)
    {
        const auto object = store.find(QStringLiteral("b"), QStringLiteral("photo"));
        ASSERT_TRUE(object.has_value());
        const auto bytes = store.read(*object);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, expected);
        EXPECT_EQ(object->size, bytes->size());
        EXPECT_EQ(object->md5, QCryptographicHash::hash(*bytes, QCryptographicHash::Md5));
    }

    QTemporaryDir folder_;
    // Declared after folder_ because its initialiser needs the folder's path; members are built in
    // this order and destroyed in reverse.
    SqliteDatabase db_{folder_.filePath(QStringLiteral("db.sqlite"))};
};

TEST_F(ObjectStoreTest, AnOverwriteWhoseMetadataFailsLeavesTheOldObjectWhole)
{
    ObjectStore store(db_, objectsFolder());
    store.put(QStringLiteral("b"), QStringLiteral("photo"), QStringLiteral("u"), QString(), "old bytes", 1000);
    // A TEMP trigger lives on the connection that made it, so it reaches the store's insert only
    // because the store works on this same db_.
    db_.exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON objects BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(store.put(QStringLiteral("b"), QStringLiteral("photo"), QStringLiteral("u"), QString(),
                           "new longer bytes", 2000),
                 SqliteError);
    db_.exec("DROP TRIGGER refuse");
    expectWhole(store, "old bytes");
    // One file means that the refused bytes are gone as well as that the old ones stayed.
    EXPECT_EQ(files().size(), 1) << files().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ObjectStoreTest, OverwritesKeepOneOwnerOnlyFileAndStrayFilesGoAtOpen)
{
    {
        ObjectStore store(db_, objectsFolder());
        store.put(QStringLiteral("b"), QStringLiteral("photo"), QStringLiteral("u"), QString(), "first", 1000);
        store.put(QStringLiteral("b"), QStringLiteral("photo"), QStringLiteral("u"), QString(), "second", 2000);
        expectWhole(store, "second");
        ASSERT_EQ(files().size(), 1);
        EXPECT_EQ(modeOf(objectsFolder() + QLatin1Char('/') + files().front()), 0600U);
    }
    // What a crash between writing a file and committing its row (or removing the old one) leaves behind.
    QFile stray(objectsFolder() + QStringLiteral("/0123abcd.ffff"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("left over");
    stray.close();
    ::chmod(QFile::encodeName(objectsFolder()).constData(), 0755);

    // Opening has two things to mend here: the stray file no row points to, and the folder mode
    // 0755, which must be 0700 again.
    ObjectStore reopened(db_, objectsFolder());
    expectWhole(reopened, "second");
    EXPECT_EQ(files().size(), 1);
    EXPECT_EQ(modeOf(objectsFolder()), 0700U);
    reopened.remove(QStringLiteral("b"), QStringLiteral("photo"));
    EXPECT_TRUE(files().isEmpty());
}

} // namespace
} // namespace merovin::sandbox
