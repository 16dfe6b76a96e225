/*
 * Runs readPickedFile on real files in a temporary folder and checks what it reads and what it
 * refuses. Paths pass through refusalOf, which turns a thrown PickedFileError into a value, so
 * accepted and refused paths can share one table. Outside Windows the table also gets a device
 * link, a named pipe and a link to a regular file.
 */
#include "platform/os/picked_file_reader.h"
#include "tests/support/run_task.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace merovin {
namespace {

// An empty result means the read succeeded. An exception of another type is not caught here and
// fails the test.
std::optional<PickedFileError::Kind> refusalOf(const QString& path, qint64 maxBytes)
{
    try {
        test::runTask(readPickedFile(path, maxBytes));
    } catch (const PickedFileError& error) {
        return error.kind();
    }
    return std::nullopt;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(PickedFileReader, ReadsARegularFileUpToItsCapAndRefusesWhatCouldNeverEnd)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("cert.p12"), QByteArray(1000, 'c'));
    // The cap is inclusive: at 1000, a file of 1000 bytes is read whole and one of 1001 is
    // tooLarge.
    writeFile(dir.filePath("big.png"), QByteArray(1001, 'b'));
    EXPECT_EQ(test::runTask(readPickedFile(dir.filePath("cert.p12"), 1000)), QByteArray(1000, 'c'));

    using Kind = PickedFileError::Kind;
    struct Case {
        QString path;
        std::optional<Kind> refusal;
    };
    std::vector<Case> cases = {
        {dir.filePath("big.png"), Kind::tooLarge},
        {dir.filePath("missing.png"), Kind::unreadable},
        {dir.path(), Kind::notRegular},
    };
#ifndef Q_OS_WIN
    // A link to an endless device, a named pipe nobody writes to, and a link to a regular file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath("zero.png")));
    // Opening a pipe for reading normally blocks until a writer appears, so the kind has to be
    // found out without such an open.
    ASSERT_EQ(::mkfifo(dir.filePath("pipe.p12").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir.filePath("cert.p12"), dir.filePath("link.p12")));
    cases.push_back({dir.filePath("zero.png"), Kind::notRegular});
    cases.push_back({dir.filePath("pipe.p12"), Kind::notRegular});
    cases.push_back({dir.filePath("link.p12"), std::nullopt});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QElapsedTimer taken;
        taken.start();
        EXPECT_EQ(refusalOf(c.path, 1000), c.refusal);
        EXPECT_LT(taken.elapsed(), 2000) << "nothing waits on the file";
    }
}

} // namespace
} // namespace merovin
