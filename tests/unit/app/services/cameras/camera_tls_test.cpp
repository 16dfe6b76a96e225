/*
 * Checks how TLS roots reach a player. caFile() turns the asset, the system's roots or both into a
 * working copy on disk; apply() sets tls-verify and the CA file's path on the player, then reads
 * both back, since a player may ignore a set without saying so. CameraTls keeps its asset path and
 * trust statically, so the fixture and the tests put them back. FakeProperties stands in for the
 * player.
 */
#include "app/services/cameras/camera_gateway_error.h"
#include "app/services/cameras/camera_tls.h"
#include "tests/support/run_task.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace merovin;

namespace {

// Properties as a player keeps them; `stuck` are left as they were.
struct FakeProperties {
    // Starts at "no", so a "yes" seen later can only come from the setter.
    QMap<QString, QString> values{{QStringLiteral("tls-verify"), QStringLiteral("no")}};
    QStringList stuck;

    CameraTls::SetProperty setter()
    {
        return [this](QString name, QString value) -> QCoro::Task<> {
            // A stuck name is skipped without an error, so only reading it back reveals the
            // failure.
            if (!stuck.contains(name)) {
                values[name] = value;
            }
            co_return;
        };
    }
    CameraTls::GetProperty getter()
    {
        return [this](QString name) -> QCoro::Task<QString> { co_return values.value(name); };
    }
};

class CameraTlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Goes on before the working copy's path is asked for, so that standard locations resolve
        // to test folders and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        asset_ = dir_.filePath(QStringLiteral("roots.pem"));
        write(asset_, "-----BEGIN CERTIFICATE-----\nroots\n-----END CERTIFICATE-----\n");
        CameraTls::setAssetPathForTesting(asset_);
        QFile::remove(CameraTls::workingCopyPath());
    }
    void TearDown() override
    {
        // Removed while test mode is still on; afterwards the same call could name another file.
        QFile::remove(CameraTls::workingCopyPath());
        CameraTls::setAssetPathForTesting({});
        QStandardPaths::setTestModeEnabled(false);
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QString asset_;
};

} // namespace

TEST_F(CameraTlsTest, ApplySetsVerificationAndTheCaFileAndReadsThemBack)
{
    FakeProperties player;
    test::runTask(CameraTls::apply(player.setter(), player.getter(), QStringLiteral("/ca.pem")));
    EXPECT_EQ(player.values.value(QStringLiteral("tls-verify")), QStringLiteral("yes"));
    EXPECT_EQ(player.values.value(QStringLiteral("tls-ca-file")), QStringLiteral("/ca.pem"));
}

TEST_F(CameraTlsTest, ApplyFailsWhenThePlayerKeepsVerificationOff)
{
    FakeProperties player;
    player.stuck = {QStringLiteral("tls-verify")};
    try {
        test::runTask(CameraTls::apply(player.setter(), player.getter(), QStringLiteral("/ca.pem")));
        FAIL() << "accepted a player without verification";
    } catch (const CameraGatewayError& error) {
        // The message carries the values read back, not those that were asked for.
        EXPECT_STREQ(error.what(), "libmpv kept tls-verify=no, tls-ca-file=/ca.pem");
    }
}

TEST_F(CameraTlsTest, SecureRefusesAPlayerThatIsNotLibmpv)
{
    EXPECT_THROW(test::runTask(CameraTls::secure(nullptr)), CameraGatewayError);
}

TEST_F(CameraTlsTest, TheWorkingCopyIsOwnerOnlyAndRewrittenOnlyWhenItDiffers)
{
    const QString path = test::runTask(CameraTls::caFile());
    EXPECT_EQ(read(path), read(asset_));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);

    // A minute in the past, because a rewrite right after the first could leave a time too close
    // to tell apart.
    const QDateTime aged = QFileInfo(path).lastModified().addSecs(-60);
    {
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        ASSERT_TRUE(copy.setFileTime(aged, QFileDevice::FileModificationTime));
    }
    test::runTask(CameraTls::caFile());
    EXPECT_EQ(QFileInfo(path).lastModified(), aged) << "the same bytes were written again";

    // A cut-off copy, then one of the same length with "roots" in capitals, so comparing sizes
    // alone would not do.
    for (const QByteArray& stale : {QByteArray("-----BEGIN"), QByteArray(read(asset_)).replace("roots", "ROOTS")}) {
        write(path, stale);
        test::runTask(CameraTls::caFile());
        EXPECT_EQ(read(path), read(asset_));
    }
}

TEST_F(CameraTlsTest, TrustingTheSystemTheWorkingCopyHoldsItsRootsThenTheConfiguredCa)
{
    // Restores the trust when the test ends, also after a failed assertion or an exception;
    // TearDown does not do it.
    struct Restore {
        ~Restore() { CameraTls::setTrustForTesting(std::nullopt); }
    } restore;
    QByteArray system;
    for (const QSslCertificate& root : QSslConfiguration::systemCaCertificates()) {
        system += root.toPem();
    }
    CameraTls::setTrustForTesting(CameraTrust{true, asset_});
    EXPECT_EQ(read(test::runTask(CameraTls::caFile())), system + read(asset_));

    CameraTls::setTrustForTesting(CameraTrust{true, QString()});
    EXPECT_EQ(read(test::runTask(CameraTls::caFile())), system);
    EXPECT_EQ(CameraTls::roots().size(), QSslConfiguration::systemCaCertificates().size());
}

TEST_F(CameraTlsTest, AMissingAssetFailsAndTheNextCallTriesAgain)
{
    QFile::remove(asset_);
    EXPECT_THROW(test::runTask(CameraTls::caFile()), CameraGatewayError);
    // caFile() copies the bytes as they are, so three letters are enough to show that the earlier
    // failure was not remembered.
    write(asset_, "pem");
    EXPECT_EQ(read(test::runTask(CameraTls::caFile())), "pem");
}
