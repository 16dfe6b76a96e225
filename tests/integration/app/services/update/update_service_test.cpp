/*
 * Runs UpdateService against a loopback HTTP server and a replaced environment, so checking,
 * downloading and installing happen without starting a program or ending the process. The
 * fixture's members are both script and record: the request handler reads the status and body
 * members at each request, and the environment callbacks write down the program started and the
 * exit code. A test changes the next answer by assigning a member between two calls. The service
 * is built inside each test, after SetUp has started the server and filled in the environment.
 */
#include "app/services/update/update_service.h"
#include "platform/async/completion.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/scope_link.h"
#include "platform/async/task_scope.h"
#include "platform/errors/error.h"
#include "platform/http/loopback_server.h"
#include "tests/support/run_task.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A loopback server answering the manifest and the installer, counting requests.
class UpdateServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = std::make_unique<LoopbackHttpServer>([this](HttpRequest request) -> QCoro::Task<HttpResponse> {
            // Counted before the path is looked at, so stalled and unknown paths count too. An
            // unchanged count therefore proves that a call sent nothing to this server.
            ++requests_;
            const QByteArray path = request.rawPath;
            if (path == "/desktop/stalled") {
                // Holds the answer back until a test completes stalled_, which keeps the client in
                // the middle of its request for as long as the test needs.
                co_await stalled_.wait();
                co_return HttpResponse::empty(503);
            }
            if (path == "/desktop/version") {
                co_return HttpResponse::text(manifestStatus_, manifest_, "application/json");
            }
            if (path == "/installer.exe") {
                co_return HttpResponse::text(installerStatus_, installer_, "application/octet-stream");
            }
            co_return HttpResponse::empty(404);
        });
        ASSERT_TRUE(server_->listen());
        env_.runningVersion = [this]() -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> running = running_;
            co_return running;
        };
        env_.isStoreBuild = [this] { return storeBuild_; };
        const QString temp = tempDir_.path();
        env_.temporaryFolder = [temp] { return temp; };
        // Returning true reports a successful start although no process is launched.
        env_.startDetached = [this](const QString& program, const QStringList& arguments) {
            started_ = program;
            startedArguments_ = arguments;
            return true;
        };
        // Unlike a real exit this returns, so whatever follows the call in the service still runs
        // and the test can look at the recorded code.
        env_.exitProcess = [this](int code) { exitCode_ = code; };
    }

    QUrl url(const char* path) const { return QUrl(server_->baseUrl().toString() + QString::fromLatin1(path)); }
    // The address is the fixture's own installer path, not the one inside manifest_. Passing
    // nullopt gives an update that carries no digest.
    UpdateInfo info(std::optional<QString> sha) const
    {
        UpdateInfo update;
        update.version = QStringLiteral("1.5.0");
        update.url = url("/installer.exe").toString();
        update.sha256 = std::move(sha);
        return update;
    }
    // Gives 64 lower-case hex digits, the form that the tests hand over as the expected digest.
    static QString digest(const QByteArray& bytes)
    {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }

    QTemporaryDir tempDir_;
    Completion<void> stalled_; // the answer of /desktop/stalled
    // Members are destroyed in reverse order, so the server goes before stalled_ and the
    // completion still exists while a waiting handler is torn down.
    std::unique_ptr<LoopbackHttpServer> server_;
    UpdateEnvironment env_;
    std::optional<QString> running_ = QStringLiteral("1.4.0");
    bool storeBuild_ = false;
    int requests_ = 0;
    int manifestStatus_ = 200;
    QByteArray manifest_ = R"({"version":"1.5.0","url":"http://127.0.0.1/x","sha256":"ab","notes":"n"})";
    int installerStatus_ = 200;
    QByteArray installer_ = QByteArray(200'000, 'x');
    QString started_;
    QStringList startedArguments_;
    // Empty until exitProcess is called, so comparing it with 0 also fails when no exit was asked
    // for.
    std::optional<int> exitCode_;
};

TEST_F(UpdateServiceTest, CheckGivesTheManifestOrTheErrorTexts)
{
    UpdateService service(url("/desktop/version"), env_);
    UpdateCheckResult result = test::runTask(service.checkForUpdate());
    EXPECT_FALSE(result.error);
    // The manifest's 1.5.0 is compared with the running 1.4.0.
    EXPECT_TRUE(result.isNewer());

    manifestStatus_ = 503;
    EXPECT_EQ(test::runTask(service.checkForUpdate()).error, QStringLiteral("Manifest endpoint returned HTTP 503"));
    manifestStatus_ = 200;
    // Valid JSON but an array, so it is the demand for an object that fails here and not the
    // parsing.
    manifest_ = "[1,2]";
    EXPECT_EQ(test::runTask(service.checkForUpdate()).error,
              QStringLiteral("Malformed manifest response (not a JSON object)"));
    // An object this time, with a string where a number belongs. The type error has to arrive as
    // text in the result instead of leaving the task as an exception.
    manifest_ = R"({"version":"1.5.0","url":"u","size":"big"})";
    EXPECT_TRUE(test::runTask(service.checkForUpdate()).error->contains(QStringLiteral("type error")));

    // With no running version there is nothing to compare a manifest with, so the check ends
    // before it asks the server and the request count stays at its earlier value.
    running_.reset();
    const int before = requests_;
    result = test::runTask(service.checkForUpdate());
    EXPECT_TRUE(result.currentVersionUnknown);
    EXPECT_EQ(result.currentVersion, QStringLiteral("unknown"));
    EXPECT_EQ(requests_, before);
}

// What is logged under the update category while it lives.
class UpdateLog {
public:
    UpdateLog()
    {
        // The list is shared by all instances, so lines from an earlier one are dropped before the
        // handler goes in.
        lines().clear();
        previous_ = qInstallMessageHandler(&UpdateLog::handle);
    }
    // Puts back the handler that was active before. Until then messages of other categories are
    // swallowed, because handle() does not pass them on.
    ~UpdateLog() { qInstallMessageHandler(previous_); }
    UpdateLog(const UpdateLog&) = delete;
    UpdateLog& operator=(const UpdateLog&) = delete;

    // Static because a Qt message handler is a plain function without a user pointer, so handle()
    // has no instance in which to collect.
    static QStringList& lines()
    {
        static QStringList collected;
        return collected;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (qstrcmp(context.category, "merovin.update") == 0) {
            lines().append(message);
        }
    }

    QtMessageHandler previous_ = nullptr;
};

TEST_F(UpdateServiceTest, ACheckWhoseOwnerGoesWhileTheManifestLoadsReportsNoFailure)
{
    FakeClock clock;
    env_.clock = &clock;
    UpdateService service(url("/desktop/stalled"), env_);
    const UpdateLog log;
    bool answered = false;
    bool cancelled = false;
    {
        // The inner block is the owner's lifetime: leaving it destroys the scope, which cancels
        // the check while the server still withholds its answer.
        TaskScope owner(QStringLiteral("UpdatePage"));
        auto check = [&]() -> QCoro::Task<> {
            try {
                QCoro::Task<UpdateCheckResult> checking = service.checkForUpdate();
                [[maybe_unused]] const UpdateCheckResult result = co_await std::move(checking);
                answered = true;
            } catch (...) {
                // The kind of exception is noted and then rethrown, so the scope still sees how
                // its task ended.
                cancelled = isCancellation(std::current_exception());
                throw;
            }
        };
        owner.start(check);
        // Waits up to five seconds for the request to arrive. Leaving the block earlier could
        // cancel a check that had not reached the server, which is a different case.
        ASSERT_TRUE(QTest::qWaitFor([this] { return requests_ == 1; }, 5000));
    }
    // Released only after the owner is gone, so the handler's late 503 cannot be what ended the
    // check.
    stalled_.complete();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(log.lines().filter(QStringLiteral("check failed")).isEmpty()) << log.lines().join(u'\n').toStdString();
}

TEST_F(UpdateServiceTest, DownloadChecksTheDigestAndReusesAVerifiedFile)
{
    UpdateService service(url("/desktop/version"), env_);
    std::vector<double> progress;
    const QString path = test::runTask(
        service.downloadInstaller(info(digest(installer_).toUpper()), [&](double p) { progress.push_back(p); }));
    EXPECT_EQ(path, QDir(tempDir_.path()).filePath(QStringLiteral("Merovin/updates/MerovinSetup-1.5.0.exe")));
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);

    // The file from the first download is still there and its digest matches, so the second call
    // makes no request and reports a single progress value of 1.0.
    const int before = requests_;
    progress.clear();
    test::runTask(service.downloadInstaller(info(digest(installer_)), [&](double p) { progress.push_back(p); }));
    EXPECT_EQ(requests_, before);
    EXPECT_EQ(progress, std::vector<double>{1.0});

    // A digest that does not match deletes the download.
    QFile::remove(path);
    try {
        // Two characters can never equal a 64-digit digest, so the transfer succeeds and the
        // comparison afterwards fails.
        test::runTask(service.downloadInstaller(info(QStringLiteral("00")), {}));
        FAIL() << "a mismatch must fail";
    } catch (const std::runtime_error& error) {
        // Just the beginning is compared, since the computed digest follows it.
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .startsWith(QStringLiteral("Downloaded installer SHA-256 mismatch: expected 00, got ")));
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(UpdateServiceTest, RefusalsAndHttpErrors)
{
    UpdateService service(url("/desktop/version"), env_);
    installerStatus_ = 404;
    try {
        test::runTask(service.downloadInstaller(info(digest(installer_)), {}));
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Installer download returned HTTP 404");
        EXPECT_EQ(error.failureCode(), (ErrorCode{"updates", "download-failed"}));
    }
    EXPECT_THROW(test::runTask(service.downloadInstaller(info(std::nullopt), {})), std::runtime_error);
    UpdateInfo odd = info(digest(installer_));
    // The version becomes part of the file name, as in MerovinSetup-1.5.0.exe, so this value would
    // bring path separators into it.
    odd.version = QStringLiteral("../../x");
    EXPECT_THROW(test::runTask(service.downloadInstaller(odd, {})), std::runtime_error);

    // The isStoreBuild callback reads this member when it is called, so a service that already
    // exists turns into a store build for the next download.
    storeBuild_ = true;
    try {
        test::runTask(service.downloadInstaller(info(digest(installer_)), {}));
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Updates come from the Microsoft Store");
        EXPECT_EQ(error.failureCode(), (ErrorCode{"updates", "store-build"}));
    }
    EXPECT_THROW(test::runTask(service.installAndExit(QStringLiteral("/nonexistent"))), std::runtime_error);
}

TEST_F(UpdateServiceTest, InstallStartsTheInstallerAndExits)
{
    UpdateService service(url("/desktop/version"), env_);
    const QString path = test::runTask(service.downloadInstaller(info(digest(installer_)), {}));
    EXPECT_THROW(test::runTask(service.installAndExit(path + QStringLiteral(".missing"))), std::runtime_error);
    test::runTask(service.installAndExit(path));
    EXPECT_EQ(started_, path);
    // The lists are compared element by element, so the order of the switches counts as well as
    // their presence.
    EXPECT_EQ(startedArguments_, (QStringList{"/SILENT", "/NORESTART", "/CLOSEAPPLICATIONS", "/RESTARTAPPLICATIONS"}));
    EXPECT_EQ(exitCode_, 0);
}

} // namespace
} // namespace merovin
