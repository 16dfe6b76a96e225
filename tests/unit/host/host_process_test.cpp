/*
 * Runs the real host executable in a temporary folder and judges it from outside, by its exit code
 * and by the file the echo library writes. The fixture copies the executable and its platform
 * libraries anew for each test, installApp() adds the application library, and run() starts the
 * process and waits for it. A test that leaves out installApp() gets a host without an application
 * library.
 */
#include "tests/support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Lays out a copy of the host with the given application library in its `data` folder.
class HostProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // half-copied host.
        ASSERT_TRUE(dir_.isValid());
        const QDir bin(merovin::test::binDirectory());
        ASSERT_TRUE(QFile::copy(bin.filePath("merovin"), path("merovin")));
        const QStringList libraries = bin.entryList({QStringLiteral("libmerovin_platform_*.so")}, QDir::Files);
        ASSERT_FALSE(libraries.isEmpty());
        for (const QString& library : libraries) {
            ASSERT_TRUE(QFile::copy(bin.filePath(library), path(library)));
        }
        QFile::setPermissions(path("merovin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void installApp(const QString& library)
    {
        // QFile::copy does not create folders, so `data` has to exist first.
        QDir(dir_.path()).mkpath("data");
        ASSERT_TRUE(QFile::copy(library, path("data/libapp.so")));
    }

    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    int run(const QStringList& arguments)
    {
        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the host run without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("MEROVIN_ECHO_FILE", path("echo.txt"));
        process.setProcessEnvironment(env);
        process.start(path("merovin"), arguments);
        EXPECT_TRUE(process.waitForFinished(20000));
        // A crash becomes -1, so it cannot pass for the exit code 1 that the missing library is
        // expected to give.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QTemporaryDir dir_;
};

TEST_F(HostProcess, MissingApplicationLibraryExitsWithOne)
{
    EXPECT_EQ(run({}), 1);
    EXPECT_FALSE(QFile::exists(path("echo.txt")));
}

TEST_F(HostProcess, PassesArgumentsWithoutProgramNameAndExitsZeroOnClose)
{
    installApp(QDir(merovin::test::binDirectory()).filePath("../tests/fixtures/libecho_app.so"));
    // The arguments cover a space, text outside ASCII and an empty string, which a careless
    // hand-over would split, garble or drop.
    EXPECT_EQ(run({"two words", QString::fromUtf8("Zo\xC3\xAB \xE6\x97\xA5"), ""}), 0);

    QFile echo(path("echo.txt"));
    ASSERT_TRUE(echo.open(QIODevice::ReadOnly));
    const auto lines = echo.readAll().split('\n');
    // One count line and a line of hex for each of the three arguments make at least four.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "count 3");
    EXPECT_EQ(QByteArray::fromHex(lines[1]), "two words");
    EXPECT_EQ(QByteArray::fromHex(lines[2]), "Zo\xC3\xAB \xE6\x97\xA5");
    EXPECT_EQ(QByteArray::fromHex(lines[3]), "");
}

TEST_F(HostProcess, NoArgumentsGiveAnEmptyList)
{
    installApp(QDir(merovin::test::binDirectory()).filePath("../tests/fixtures/libecho_app.so"));
    EXPECT_EQ(run({}), 0);
    QFile echo(path("echo.txt"));
    ASSERT_TRUE(echo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(echo.readAll().startsWith("count 0\n"));
}

} // namespace
