/*
 * Checks where the application's folders lie and how ensureFolder creates them. The lookup test
 * sets environment variables through ScopedEnv, which puts the old state back at the end of its
 * block, so one case does not leak into the next. The creation test works in a temporary folder
 * and compares permission bits.
 */
#include "platform/files/app_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace merovin {
namespace {

// Sets (or unsets) an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name)) {
            // Saved only if the variable was set, so that the destructor can tell "was unset" from
            // "was empty" and restores either exactly.
            previous_ = qgetenv(name);
        }
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~ScopedEnv() { previous_ ? qputenv(name_, *previous_) : qunsetenv(name_); }

private:
    // The pointer is stored, not the text, so the name must outlive this object; the string
    // literals passed here do.
    const char* name_;
    std::optional<QByteArray> previous_;
};

TEST(AppFoldersTest, LocalAppDataPrefersLocalAppDataThenXdgThenHome)
{
    {
        ScopedEnv local("LOCALAPPDATA", QByteArray("/tmp/local-app-data/"));
        ScopedEnv xdg("XDG_DATA_HOME", QByteArray("/tmp/xdg-data"));
        EXPECT_EQ(localAppDataFolder(), "/tmp/local-app-data");
    }
    {
        // An empty value counts as unset, so the XDG folder is taken.
        ScopedEnv local("LOCALAPPDATA", QByteArray(""));
        ScopedEnv xdg("XDG_DATA_HOME", QByteArray("/tmp/xdg-data"));
        EXPECT_EQ(localAppDataFolder(), "/tmp/xdg-data");
    }
    {
        ScopedEnv local("LOCALAPPDATA", std::nullopt);
        // A relative XDG path is passed over, which leaves the default below the home folder.
        ScopedEnv xdg("XDG_DATA_HOME", QByteArray("relative/ignored"));
        EXPECT_EQ(localAppDataFolder(), QDir::homePath() + "/.local/share");
    }
}

TEST(AppFoldersTest, WellKnownFolders)
{
    EXPECT_EQ(temporaryFolder(), QDir::cleanPath(QDir::tempPath()));
    EXPECT_EQ(executableFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(QFileInfo(executablePath()).absolutePath(), executableFolder());
    EXPECT_TRUE(QFileInfo(executablePath()).isExecutable());
    EXPECT_EQ(currentFolder(), QDir::currentPath());
    EXPECT_FALSE(appSupportFolder().isEmpty());
    EXPECT_FALSE(appConfigFolder().isEmpty());
}

TEST(AppFoldersTest, EnsureFolderCreatesParentsEachForItsOwnerOnly)
{
    QTemporaryDir dir;
    // Opens the parent to others, so that the last check can tell a folder left alone from one
    // that was tightened.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString nested = dir.filePath("a/b/c");
    EXPECT_TRUE(ensureFolder(nested));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    // A folder that already exists is a success; an empty path is a failure.
    EXPECT_TRUE(ensureFolder(nested));
    EXPECT_FALSE(ensureFolder(QString()));
#ifndef Q_OS_WIN
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString& made : {dir.filePath("a"), dir.filePath("a/b"), nested}) {
        SCOPED_TRACE(made.toStdString());
        EXPECT_EQ(QFileInfo(made).permissions() & others, QFileDevice::Permissions());
    }
    // A folder that was there keeps its mode.
    EXPECT_TRUE(QFileInfo(dir.path()).permissions() & QFileDevice::ReadOther);
#endif
}

} // namespace
} // namespace merovin
