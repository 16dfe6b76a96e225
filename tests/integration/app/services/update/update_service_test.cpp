#include "app/services/update/update_service.h"
#include "platform/http/loopback_server.h"
#include "tests/support/run_task.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A loopback server answering the manifest and the installer, counting requests.
class UpdateServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<LoopbackHttpServer>([this](HttpRequest request) -> QCoro::Task<HttpResponse> {
            ++requests;
            const QByteArray path = request.rawPath;
            if (path == "/desktop/version") {
                co_return HttpResponse::text(manifestStatus, manifest, "application/json");
            }
            if (path == "/installer.exe") {
                co_return HttpResponse::text(installerStatus, installer, "application/octet-stream");
            }
            co_return HttpResponse::empty(404);
        });
        ASSERT_TRUE(server->listen());
        env.runningVersion = [this]() -> QCoro::Task<std::optional<QString>> { co_return running; };
        env.isStoreBuild = [this] { return storeBuild; };
        const QString temp = tempDir.path();
        env.temporaryFolder = [temp] { return temp; };
        env.startDetached = [this](const QString& program, const QStringList& arguments) {
            started = program;
            startedArguments = arguments;
            return true;
        };
        env.exitProcess = [this](int code) { exitCode = code; };
    }

    QUrl url(const char* path) const { return QUrl(server->baseUrl().toString() + QString::fromLatin1(path)); }
    UpdateInfo info(std::optional<QString> sha) const
    {
        UpdateInfo update;
        update.version = QStringLiteral("1.5.0");
        update.url = url("/installer.exe").toString();
        update.sha256 = std::move(sha);
        return update;
    }
    static QString digest(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    QTemporaryDir tempDir;
    std::unique_ptr<LoopbackHttpServer> server;
    UpdateEnvironment env;
    std::optional<QString> running = QStringLiteral("1.4.0");
    bool storeBuild = false;
    int requests = 0;
    int manifestStatus = 200;
    QByteArray manifest = R"({"version":"1.5.0","url":"http://127.0.0.1/x","sha256":"ab","notes":"n"})";
    int installerStatus = 200;
    QByteArray installer = QByteArray(200'000, 'x');
    QString started;
    QStringList startedArguments;
    std::optional<int> exitCode;
};

TEST_F(UpdateServiceTest, CheckGivesTheManifestOrTheErrorTexts)
{
    UpdateService service(url("/desktop/version"), env);
    UpdateCheckResult result = test::runTask(service.checkForUpdate());
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(result.isNewer());

    manifestStatus = 503;
    EXPECT_EQ(test::runTask(service.checkForUpdate()).error, QStringLiteral("Manifest endpoint returned HTTP 503"));
    manifestStatus = 200;
    manifest = "[1,2]";
    EXPECT_EQ(test::runTask(service.checkForUpdate()).error,
              QStringLiteral("Malformed manifest response (not a JSON object)"));
    manifest = R"({"version":"1.5.0","url":"u","size":"big"})";
    EXPECT_TRUE(test::runTask(service.checkForUpdate()).error->contains(QStringLiteral("type error")));

    running.reset();
    const int before = requests;
    result = test::runTask(service.checkForUpdate());
    EXPECT_TRUE(result.currentVersionUnknown);
    EXPECT_EQ(result.currentVersion, QStringLiteral("unknown"));
    EXPECT_EQ(requests, before);
}

TEST_F(UpdateServiceTest, DownloadChecksTheDigestAndReusesAVerifiedFile)
{
    UpdateService service(url("/desktop/version"), env);
    std::vector<double> progress;
    const QString path = test::runTask(
        service.downloadInstaller(info(digest(installer).toUpper()), [&](double p) { progress.push_back(p); }));
    EXPECT_EQ(path, QDir(tempDir.path()).filePath(QStringLiteral("Merovin/updates/MerovinSetup-1.5.0.exe")));
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);

    const int before = requests;
    progress.clear();
    test::runTask(service.downloadInstaller(info(digest(installer)), [&](double p) { progress.push_back(p); }));
    EXPECT_EQ(requests, before);
    EXPECT_EQ(progress, std::vector<double>{1.0});

    // A digest that does not match deletes the download.
    QFile::remove(path);
    try {
        test::runTask(service.downloadInstaller(info(QStringLiteral("00")), {}));
        FAIL() << "a mismatch must fail";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .startsWith(QStringLiteral("Downloaded installer SHA-256 mismatch: expected 00, got ")));
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(UpdateServiceTest, RefusalsAndHttpErrors)
{
    UpdateService service(url("/desktop/version"), env);
    installerStatus = 404;
    try {
        test::runTask(service.downloadInstaller(info(digest(installer)), {}));
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Installer download returned HTTP 404");
    }
    EXPECT_THROW(test::runTask(service.downloadInstaller(info(std::nullopt), {})), std::runtime_error);
    UpdateInfo odd = info(digest(installer));
    odd.version = QStringLiteral("../../x");
    EXPECT_THROW(test::runTask(service.downloadInstaller(odd, {})), std::runtime_error);

    storeBuild = true;
    try {
        test::runTask(service.downloadInstaller(info(digest(installer)), {}));
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Updates come from the Microsoft Store");
    }
    EXPECT_THROW(test::runTask(service.installAndExit(QStringLiteral("/nonexistent"))), std::runtime_error);
}

TEST_F(UpdateServiceTest, InstallStartsTheInstallerAndExits)
{
    UpdateService service(url("/desktop/version"), env);
    const QString path = test::runTask(service.downloadInstaller(info(digest(installer)), {}));
    EXPECT_THROW(test::runTask(service.installAndExit(path + QStringLiteral(".missing"))), std::runtime_error);
    test::runTask(service.installAndExit(path));
    EXPECT_EQ(started, path);
    EXPECT_EQ(startedArguments, (QStringList{"/SILENT", "/NORESTART", "/CLOSEAPPLICATIONS", "/RESTARTAPPLICATIONS"}));
    EXPECT_EQ(exitCode, 0);
}

} // namespace
} // namespace merovin
