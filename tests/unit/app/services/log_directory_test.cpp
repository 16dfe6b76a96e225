#include "app/services/log_directory.h"
#include "app/services/merovin_logger.h"
#include "tests/support/log_test_support.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// The preferred log folder cannot be made (a file stands where its parent should be, which holds for
// the superuser too); the user's runtime folder is a temporary one.
class UnwritableLogFolder : public test::LogFolderTest {
protected:
    void SetUp() override
    {
        LogFolderTest::SetUp();
        QFile blocker(QDir(root_.path()).filePath(QStringLiteral("blocker")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        qputenv("LOCALAPPDATA", blocker.fileName().toUtf8());
        previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", previousRuntime_);
        LogFolderTest::TearDown();
    }

    QTemporaryDir runtime_;
    QByteArray previousRuntime_;
};

TEST_F(UnwritableLogFolder, LogsGoToTheNextUsablePlaceAndStderrSaysSo)
{
    testing::internal::CaptureStderr();
    const auto folder = logDirectory();
    logDirectory(); // said once
    const std::string said = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, QDir(runtime_.path()).filePath(QStringLiteral("Merovin")));
    EXPECT_NE(said.find("cannot be written; logging to"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot be written"), said.rfind("cannot be written")) << said;

    MerovinLogger::init({});
    MerovinLogger::log(QStringLiteral("still logged"));
    MerovinLogger::flush();
    EXPECT_TRUE(test::readLogLines(QDir(*folder).filePath(QStringLiteral("merovin.log")))
                    .join('\n')
                    .contains(QStringLiteral("still logged")));
}

TEST(LogFolderCheck, AFolderThatCannotBeMadeOrWrittenIsNotUsable)
{
    QTemporaryDir root;
    QFile file(QDir(root.path()).filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(isWritableFolder(QDir(root.path()).filePath(QStringLiteral("new/nested"))));
    EXPECT_FALSE(isWritableFolder(file.fileName()));
    EXPECT_FALSE(isWritableFolder(QDir(file.fileName()).filePath(QStringLiteral("below"))));
    EXPECT_FALSE(isWritableFolder(QStringLiteral("/proc/merovin-log")));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no check file left behind
}

} // namespace
} // namespace merovin
