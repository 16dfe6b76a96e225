/*
 * Writes through BridgeLog into temporary folders and reads the file back to check rotation,
 * redaction, shortening and permissions. The folder, the rotation and the time stamp are passed in
 * as functions, which lets a test refuse a rotation and compare lines with a fixed time of "T".
 */
#include "app/services/reader/bridge_log.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A file that can't be opened reads as empty, so a missing log fails the content checks instead of
// stopping the test.
QString contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Sets the size without writing that many bytes, which keeps the large files cheap. The ASSERTs
// leave this function alone, not the test that called it.
void fill(const QString& path, qint64 bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(file.resize(bytes));
}

TEST(BridgeLog, RotatesOrOverwritesALargeFileOnEveryFiveHundredthWrite)
{
    for (const bool rotationWorks : {true, false}) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("kestrune_bridge.log"));
        int rotations = 0;
        BridgeLog log({[&] { return folder.path(); },
                       [&](const QString& file) {
                           ++rotations;
                           // When rotation is refused the file stays in place, and the log has to
                           // overwrite it to keep it from growing.
                           return rotationWorks && QFile::rename(file, file + QStringLiteral(".old"));
                       },
                       [] { return QStringLiteral("T"); }});
        log.write(QStringLiteral("first"));
        EXPECT_TRUE(contentOf(path).startsWith(QStringLiteral("=== Merovin log")));
        EXPECT_TRUE(contentOf(path).contains(QStringLiteral("[T] first\n")));
        fill(path, rotationWorks ? 6'000'000 : 25'000'000);
        // "first" was write 1 and this loop makes writes 2 to 499. The file is far too large
        // throughout, yet no rotation may be tried before the 500th.
        for (int i = 2; i < 500; ++i) {
            log.write(QStringLiteral("line"));
        }
        EXPECT_EQ(rotations, 0);
        log.write(QStringLiteral("the 500th"));
        EXPECT_EQ(rotations, 1);
        const QString content = contentOf(path);
        // Either way the 500th line lands in a small file with a new header; the blocked case
        // starts with a note saying why.
        EXPECT_LT(content.size(), 1000);
        EXPECT_TRUE(content.endsWith(QStringLiteral("[T] the 500th\n")));
        EXPECT_TRUE(content.contains(QStringLiteral("=== Merovin log")));
        EXPECT_EQ(content.startsWith(QStringLiteral("--- LOG ROTATED (rotation blocked: file in use) at T ---")),
                  !rotationWorks);
    }
}

TEST(BridgeLog, KeepsSecretsOutOfTheFile)
{
    QTemporaryDir folder;
    BridgeLog log(
        {[&] { return folder.path(); }, [](const QString&) { return false; }, [] { return QStringLiteral("T"); }});
    // Two forms in one line: a value after a command-line flag and a bearer token in a header.
    log.write(QStringLiteral("Starting with --auth-token s3cr3t and Authorization: Bearer abc.def"));
    const QString content = contentOf(log.path());
    EXPECT_FALSE(content.contains(QStringLiteral("s3cr3t"))) << content.toStdString();
    EXPECT_FALSE(content.contains(QStringLiteral("abc.def"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("--auth-token <redacted>")));
}

TEST(BridgeLog, KeepsTheBeginningOfAVeryLongLineOwnerOnly)
{
    QTemporaryDir folder;
    BridgeLog log(
        {[&] { return folder.path(); }, [](const QString&) { return false; }, [] { return QStringLiteral("T"); }});
    // A reader tool that sends one line of megabytes: redacting and writing it must not hold up the window.
    const QString line = QStringLiteral("Failed to parse JSON: {\"token\":\"s3cr3t\",\"data\":\"") +
                         QString(4 * 1024 * 1024, QLatin1Char('A')) + QStringLiteral("\"}");
    QElapsedTimer timer;
    timer.start();
    log.write(line);
    EXPECT_LT(timer.elapsed(), 1'000);
    const QString content = contentOf(log.path());
    EXPECT_LT(content.size(), 5'000);
    // The token sits in the part that is kept, so shortening alone would not hide it.
    EXPECT_FALSE(content.contains(QStringLiteral("s3cr3t")));
    EXPECT_TRUE(content.contains(QStringLiteral("[T] Failed to parse JSON: {\"token\":\"<redacted>\",\"data\":\"AAA")));
    // The note gives the length of the line as passed in, here 4194354, not of what was kept.
    EXPECT_TRUE(content.endsWith(QStringLiteral("… (%1 characters in all)\n").arg(line.size())));
    EXPECT_EQ(QFile::permissions(log.path()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

} // namespace
} // namespace merovin
