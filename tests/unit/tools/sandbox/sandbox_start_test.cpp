/*
 * Starts a sandbox application on a temporary data folder, then starts a second one on the same
 * folder to see how it treats what it finds there. In both tests the first instance leaves its
 * scope before the files are touched, and only then are modes loosened or blocks overwritten. The
 * results are read as permission bits and as a typed exception.
 */
#include "tools/sandbox/server/database_damaged_error.h"
#include "tools/sandbox/server/sandbox_app.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace merovin::sandbox {
namespace {

// A failed stat gives 0, which matches none of the expected modes, so a missing file fails the
// comparison.
unsigned modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777U : 0U;
}

SandboxOptions optionsFor(const QString& folder)
{
    SandboxOptions options;
    options.dataDirectory = folder;
    options.passwordIterations = 1000;
    return options;
}

TEST(SandboxStart, TheDataFolderItsDatabaseAndKeysAreOwnerOnly)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("data"));
    {
        SandboxApp app(optionsFor(folder));
    }
    // Left looser by an older version: tightened at the next start.
    for (const char* name : {"", "/sandbox.sqlite", "/admin.key", "/signing.key"}) {
        ::chmod(QFile::encodeName(folder + QLatin1String(name)).constData(), name[0] == '\0' ? 0755 : 0644);
    }
    // Stays alive during the checks, since SQLite normally removes the -wal file when its last
    // connection closes.
    SandboxApp app(optionsFor(folder));
    EXPECT_EQ(modeOf(folder), 0700U);
    EXPECT_EQ(modeOf(folder + QStringLiteral("/objects")), 0700U);
    for (const char* name : {"/sandbox.sqlite", "/sandbox.sqlite-wal", "/admin.key", "/signing.key"}) {
        EXPECT_EQ(modeOf(folder + QLatin1String(name)), 0600U) << name;
    }
}

TEST(SandboxStart, RefusesADamagedDatabaseWithOneLine)
{
    QTemporaryDir folder;
    {
        SandboxApp app(optionsFor(folder.path()));
        // 400 accounts with a 500-character string each come to about 200,000 characters, well
        // above the 65,536 bytes asserted below.
        for (int i = 0; i < 400; ++i) {
            app.auth().createAccount({}, QStringLiteral("user%1@example.test").arg(i), {},
                                     QString(500, QLatin1Char('n')), false);
        }
    }
    QFile file(folder.filePath(QStringLiteral("sandbox.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 16 * 4096);
    // Pages past the first: the file still opens, its tables no longer add up.
    for (qint64 offset = 4 * 4096; offset < file.size(); offset += 3 * 4096) {
        // The first writes land at 16384 + 100 and 28672 + 100, inside every third 4096-byte
        // block.
        file.seek(offset + 100);
        file.write(QByteArray(300, '\x5a'));
    }
    file.close();

    try {
        SandboxApp app(optionsFor(folder.path()));
        FAIL() << "a damaged database was opened";
    } catch (const DatabaseDamagedError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("sandbox.sqlite"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

} // namespace
} // namespace merovin::sandbox
