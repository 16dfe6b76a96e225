#include "platform/files/app_folders.h"

#include <QCoreApplication>
#include <QDir>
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
            previous_ = qgetenv(name);
        }
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~ScopedEnv() { previous_ ? qputenv(name_, *previous_) : qunsetenv(name_); }

private:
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
        ScopedEnv local("LOCALAPPDATA", QByteArray(""));
        ScopedEnv xdg("XDG_DATA_HOME", QByteArray("/tmp/xdg-data"));
        EXPECT_EQ(localAppDataFolder(), "/tmp/xdg-data");
    }
    {
        ScopedEnv local("LOCALAPPDATA", std::nullopt);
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

TEST(AppFoldersTest, EnsureFolderCreatesParents)
{
    QTemporaryDir dir;
    const QString nested = dir.filePath("a/b/c");
    EXPECT_TRUE(ensureFolder(nested));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_TRUE(ensureFolder(nested));
    EXPECT_FALSE(ensureFolder(QString()));
}

} // namespace
} // namespace merovin
