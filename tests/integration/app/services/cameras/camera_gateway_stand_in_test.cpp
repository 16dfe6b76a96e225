/*
 * Runs the camera client code against a local TLS gateway, with a sandbox back end deciding
 * whether a client's id and secret are good. The suite starts both once, stores a location whose
 * cameras name kGateway, and routes the gateway host names through the local server's tunnel. A
 * test fetches an access token, builds a client around it, and then asks for stills, recordings or
 * live video. The gateway server is shared by the tests, so its fault switches are put back before
 * each one, and request counts are compared as differences rather than totals.
 */
#include "app/config/auth_endpoints.h"
#include "app/providers/cameras/camera_feed.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cameras/camera_gateway_client.h"
#include "app/services/cameras/camera_tls.h"
#include "app/services/cameras/camera_token_service.h"
#include "app/widgets/cameras/camera_video_view.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/http/http_client.h"
#include "platform/media/mpv_player.h"
#include "platform/media/video_player.h"
#include "tests/support/event_pump.h"
#include "tests/support/run_task.h"
#include "tests/support/sandbox_suite.h"
#include "tests/support/test_paths.h"
#include "tools/camera_gateway/camera_gateway_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QNetworkProxyFactory>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace merovin;
using firestore::Map;
using test::runTask;

namespace {

const QString kGateway = QStringLiteral("https://cams-lobby.gateway.merovin.app");
const QString kElsewhere = QStringLiteral("https://cams-elsewhere.gateway.merovin.app");
// The id and the HD name match the stream entry that SetUpTestSuite stores with the location;
// change them together.
const CameraStream kDoor{QStringLiteral("door"), QStringLiteral("Door"), QStringLiteral("door-hd"), true};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sends the gateway hosts, by their real names, through the stand-in's CONNECT tunnel; nothing else.
class GatewayTunnel : public QNetworkProxyFactory {
public:
    explicit GatewayTunnel(quint16 port) : port_(port) {}
    // The match is on the host suffix, so kGateway and kElsewhere both reach the local server.
    // That is what lets the redirect test notice a request to the second origin. Other hosts, the
    // sandbox among them, are contacted directly.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        if (query.peerHostName().endsWith(QStringLiteral(".gateway.merovin.app"))) {
            return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port_)};
        }
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    }

private:
    quint16 port_;
};

// The resident memory of this process.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // The kernel reports the figure in kB: "VmRSS:   51200 kB" loses its 6-character
            // label, is trimmed to "51200 kB", and the first word times 1024 gives 52428800 bytes.
            // A file that can't be opened, or has no such line, gives 0.
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return 0;
}

// Polls a condition while letting the event loop run, since the awaited work is delivered by
// events on this thread. The condition may be called again after it has held, so it must be
// repeatable and free of side effects.
template <typename Done>
bool waitFor(Done done, int limitMs = 8000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        test::drainEvents(5);
    }
    // Asked once more after the loop, so a condition that came true during the last drain still
    // counts although the time is up.
    return done();
}

// The seeded business with a location on the stand-in gateway, which checks pairs with the sandbox.
class CameraGatewayStandIn : public test::SandboxSuite {
protected:
    // Runs once for the suite, and the order matters: the sandbox must be up before its addresses
    // are read, and the tunnel needs the port that the gateway server gets from start().
    static void SetUpTestSuite()
    {
        QStandardPaths::setTestModeEnabled(true);
        startSandbox(QStringLiteral("tests/support/account_seed.json"));
        // Another back end holds no seed and does not pair the stand-in: each test skips (SandboxSuite::SetUp).
        if (!sandbox_->isRunning() || sandbox_->isExternal()) {
            return;
        }
        const QString pki = test::binDirectory() + QStringLiteral("/camera_pki/");
        // Created before the server, whose pair check posts through it.
        checks_ = new HttpClient();
        server_ = new camera_gateway::CameraGatewayServer(
            QSslCertificate(readAll(pki + QStringLiteral("gateway.pem"))),
            QSslKey(readAll(pki + QStringLiteral("gateway.key")), QSsl::Ec),
            [](QString origin, QByteArray id, QByteArray secret, std::function<void(bool)> answer) {
                // The check is answered later, when the sandbox has replied, so the gateway's
                // event loop is not blocked. The strings are captured by value because the task
                // can run after this callback has returned. A status other than 200 counts as a
                // refusal.
                TaskScope::application().start(
                    [origin, id, secret] {
                        return checks_->postJson(QUrl(sandbox_->baseUrl() + QStringLiteral("/api/cameras/check")),
                                                 Json{{"gateway", origin.toStdString()},
                                                      {"clientId", id.toStdString()},
                                                      {"clientSecret", secret.toStdString()}});
                    },
                    [answer](const HttpResponse& response) { answer(response.status == 200); });
            });
        // ADD_FAILURE does not leave the function, hence the return. The tests then stop at the
        // isListening assertion in SetUp.
        if (!server_->start()) {
            ADD_FAILURE() << "the gateway stand-in did not start";
            return;
        }
        // Qt takes ownership of the factory and deletes it when another one, or null, is set.
        QNetworkProxyFactory::setApplicationProxyFactory(new GatewayTunnel(server_->serverPort()));
        CameraTls::setAssetPathForTesting(pki + QStringLiteral("ca.pem"));
        // Loaded here but not installed: one test hands these roots to a single client to show
        // that the gateway's certificate is then refused.
        foreignRoots_ = QSslCertificate::fromPath(pki + QStringLiteral("foreign_ca.pem"));

        // Starts from the current endpoints and replaces the back-end address alone, so the other
        // endpoints keep their values.
        AuthEndpoints endpoints = AuthEndpoints::current();
        endpoints.backendUrl = sandbox_->serviceUrl(test::BackendService::api);
        AuthEndpoints::setForTesting(endpoints);
        const auto owner = signedInClient("owner@seed.merovin.test", "owner-pass-1");
        const auto db = documentsOf(*owner);
        // The gateway address must equal the one clientWith puts into its CameraConfig, because
        // the pair is checked against the origin it is used on.
        const Map cameras{
            {"gateway", kGateway.toStdString()},
            {"streams", firestore::Array{Map{{"id", "door"}, {"hd", "door-hd"}, {"coversEntryDoor", true}}}}};
        runTask(db->collection("locations")
                    .add(Map{{"userId", "seed-owner"}, {"name", "Lobby"}, {"created", 1}, {"cameras", cameras}}));
    }
    // The process-wide overrides are undone first, so later suites don't inherit them. The server
    // goes before checks_, which its pair check uses.
    static void TearDownTestSuite()
    {
        QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
        CameraTls::setAssetPathForTesting({});
        AuthEndpoints::resetForTesting();
        delete server_;
        delete checks_;
        delete sandbox_;
        server_ = nullptr;
        sandbox_ = nullptr;
    }

    void SetUp() override
    {
        SandboxSuite::SetUp();
        // A skip or fatal failure inside the base SetUp ends that function but not this one, so it
        // has to be asked for here. Without the check, a skipped test would go on to the assertion
        // below and fail.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(server_ && server_->isListening());
        // The server outlives a test, and a test that stops at a failed assertion can leave a
        // switch on.
        server_->setRedirectTo({});
        server_->setFailStills(false);
        server_->setEndlessStills(false);
    }

    static std::shared_ptr<CameraTokenService> ownerTokens()
    {
        return CameraTokenService::forSession(AuthedHttp::owner(QStringLiteral("seed-owner-key")));
    }
    std::shared_ptr<CameraGatewayClient> clientWith(std::shared_ptr<CameraTokenService> tokens)
    {
        // Uses the fixture's own HttpClient, which is new for each test because the fixture object
        // is. Pass another one through the overload below to get separate connections.
        return clientWith(std::move(tokens), http_);
    }
    static std::shared_ptr<CameraGatewayClient> clientWith(std::shared_ptr<CameraTokenService> tokens, HttpClient& http)
    {
        // The token is fetched up front, so the client starts with a pair in hand. It also
        // receives the service itself, which it needs to get a newer pair after a refusal.
        const std::optional<CameraAccessToken> token = runTask(tokens->fetch());
        EXPECT_TRUE(token);
        return std::make_shared<CameraGatewayClient>(CameraGateway(CameraConfig{kGateway, {kDoor}}, *token), tokens,
                                                     http);
    }
    static void adminPost(const QString& operation, const Json& body)
    {
        // ASSERT_EQ works only in a function returning void. On failure it leaves this helper,
        // while the calling test carries on and is marked as failed.
        ASSERT_EQ(postAdmin(operation, body).status, 200);
    }
    int receivedBy(const QString& origin) const
    {
        int count = 0;
        for (const auto& request : server_->received()) {
            // Addition binds tighter than the comparison, and the comparison tighter than +=. The
            // scheme and host are joined first, then compared with origin, and the resulting bool
            // adds 1 or 0.
            count += QStringLiteral("https://") + request.host == origin;
        }
        return count;
    }

    HttpClient http_;
    inline static camera_gateway::CameraGatewayServer* server_ = nullptr;
    inline static HttpClient* checks_ = nullptr;
    inline static QList<QSslCertificate> foreignRoots_;
};

} // namespace

TEST_F(CameraGatewayStandIn, ServesStillsAndRecordingsWithGapsToTheLocationsPair)
{
    auto client = clientWith(ownerTokens());
    const std::optional<QByteArray> still = runTask(CameraGatewayClient::fetchSnapshot(client, kDoor.id));
    ASSERT_TRUE(still);
    EXPECT_TRUE(still->startsWith("\xFF\xD8")) << "a JPEG";

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The window is the last three hours: 3 * 3600000 = 10800000 ms.
    const auto spans = runTask(CameraGatewayClient::fetchRecordings(client, kDoor, now - 3 * 3600000, now));
    ASSERT_TRUE(spans);
    ASSERT_GE(spans->size(), 3u);
    for (size_t i = 1; i < spans->size(); ++i) {
        // Strictly greater, so spans that merely touch fail. With at least three spans, at least
        // two gaps are checked; the loop also proves that the spans are in time order and don't
        // overlap.
        EXPECT_GT((*spans)[i].startMs, (*spans)[i - 1].endMs) << "a gap between spans";
    }
}

// A release build trusts the system's roots, which refuse the stand-in, and the deployment's own camera CA.
TEST_F(CameraGatewayStandIn, TrustingTheSystemsRootsOpensTheGatewayOnlyThroughTheConfiguredCa)
{
    // Puts the default trust back from a destructor, so it also happens when the ASSERT_TRUE below
    // returns early. The setting is process-wide and would otherwise carry over into later tests.
    struct Restore {
        ~Restore() { CameraTls::setTrustForTesting(std::nullopt); }
    } restore;
    CameraTls::setTrustForTesting(CameraTrust{true, QString()});
    EXPECT_FALSE(runTask(CameraGatewayClient::fetchSnapshot(clientWith(ownerTokens()), kDoor.id)));

    // A connection keeps the trust it was opened with: the second trust gets a client of its own.
    CameraTls::setTrustForTesting(CameraTrust{true, test::binDirectory() + QStringLiteral("/camera_pki/ca.pem")});
    HttpClient fresh;
    const std::optional<QByteArray> still =
        runTask(CameraGatewayClient::fetchSnapshot(clientWith(ownerTokens(), fresh), kDoor.id));
    ASSERT_TRUE(still);
    EXPECT_TRUE(still->startsWith("\xFF\xD8"));
}

TEST_F(CameraGatewayStandIn, AForeignCaARedirectOrAnotherAccountsPairGiveNothing)
{
    auto foreign = clientWith(ownerTokens());
    // Replaces the roots of this client alone; the CA path set for the suite stays as it is.
    foreign->setRoots([] { return foreignRoots_; });
    EXPECT_FALSE(runTask(CameraGatewayClient::fetchSnapshot(foreign, kDoor.id)));
    EXPECT_FALSE(runTask(CameraGatewayClient::fetchRecordings(foreign, kDoor, 0, 1000)));

    server_->setRedirectTo(kElsewhere);
    // The server's request list spans the whole suite, so the count before the call is the
    // baseline.
    const int before = receivedBy(kElsewhere);
    auto redirected = clientWith(ownerTokens());
    EXPECT_FALSE(runTask(CameraGatewayClient::fetchSnapshot(redirected, kDoor.id)));
    // A followed redirect could arrive after the call has already failed. Draining events gives
    // such a request time to be counted before the comparison.
    test::drainEvents(50);
    EXPECT_EQ(receivedBy(kElsewhere), before) << "the second origin got a request";
    server_->setRedirectTo({});

    // The member's own account has no location on this gateway.
    const auto member = signedInClient("member@seed.merovin.test", "member-pass-1");
    // The token source refers to the local member client, which must therefore outlive each use of
    // own and of the client built on it. Declaring it first ensures that.
    const AuthedHttp own =
        AuthedHttp::collaborator(QStringLiteral("seed-member"), [&member]() -> QCoro::Task<std::optional<QString>> {
            const std::string token = co_await member->getIdToken();
            co_return QString::fromStdString(token);
        });
    // Fetching a token succeeds for this account as well, as clientWith expects; it is the gateway
    // request made with that pair that must come back empty.
    auto other = clientWith(CameraTokenService::forSession(own));
    EXPECT_FALSE(runTask(CameraGatewayClient::fetchSnapshot(other, kDoor.id)));
}

TEST_F(CameraGatewayStandIn, AStillThatNeverEndsIsGivenUpAtItsCapLongBeforeItsTimeLimitWithMemoryFlat)
{
    server_->setEndlessStills(true);
    auto client = clientWith(ownerTokens());
    const qint64 before = residentBytes();
    QElapsedTimer elapsed;
    elapsed.start();
    // Calls get directly rather than fetchSnapshot, which reports a failure just as an empty
    // result and would hide the reason. Only an HttpError of kind tooLarge passes: an answer, a
    // timeout or another exception fails the test.
    try {
        runTask(CameraGatewayClient::get(client, client->gateway().snapshot(kDoor.id),
                                         CameraGatewayClient::kSnapshotTimeoutMs,
                                         CameraGatewayClient::kSnapshotLimitBytes));
        ADD_FAILURE() << "an endless still was answered";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::tooLarge) << error.what();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "not the size cap: " << error.what();
    }
    // Noted between the two calls, so that the bytes sent for the second can be measured on their
    // own further down.
    const qint64 sentToTheCall = server_->endlessStillBytes();
    EXPECT_FALSE(runTask(CameraGatewayClient::fetchSnapshot(client, kDoor.id)));
    // The clock has run since before the first call, so both calls together must take less than a
    // single time limit.
    EXPECT_LT(elapsed.elapsed(), CameraGatewayClient::kSnapshotTimeoutMs) << "ended by the cap, not the time limit";

    // What went out is the cap and what the sockets and the sender buffer, not what a reader going on takes.
    constexpr qint64 kMiB = 1024 * 1024;
    // The bound is 256 * 1048576 = 268435456 bytes, applied to each call separately.
    EXPECT_LT(sentToTheCall, 256 * kMiB);
    EXPECT_LT(server_->endlessStillBytes() - sentToTheCall, 256 * kMiB);
    // A reader that went on past the cap grew by gigabytes; the buffers of the sockets, the encryption and the
    // network thread's allocator take some tens of megabytes, more on a loaded machine.
    EXPECT_LT(residentBytes() - before, 256 * kMiB);
}

TEST_F(CameraGatewayStandIn, ARotatedPairCostsOneRefreshThenAPicture)
{
    auto client = clientWith(ownerTokens());
    const CameraAccessToken before = client->gateway().token();
    adminPost(QStringLiteral("rotateCameraToken"), {{"accountId", "seed-owner"}});
    // Counted after the rotation and before the fetch. The client still holds the old pair, so its
    // first request is refused; it then gets a new pair and repeats the request, which makes the
    // difference 2.
    const int requests = receivedBy(kGateway);
    EXPECT_TRUE(runTask(CameraGatewayClient::fetchSnapshot(client, kDoor.id)));
    EXPECT_EQ(receivedBy(kGateway) - requests, 2) << "one refused, one answered";
    // Shows that the client kept the new pair, so a later request can start with it.
    EXPECT_NE(client->gateway().token().clientSecret, before.clientSecret);
}

TEST_F(CameraGatewayStandIn, LiveVideoReachesThePlayerThroughItsStreamCallbackAndRendersAFrame)
{
    // The number is the library's major version: on Linux this looks for libmpv.so.2, so an
    // install with another major version leads to the skip below.
    QLibrary mpv(QStringLiteral("mpv"), 2);
    if (!mpv.load()) {
        GTEST_SKIP() << "libmpv is not installed: " << mpv.errorString().toStdString();
    }
    // The factory holds a reference to the local mpv, so it must not be called once this test has
    // ended. The reset on the last line takes it out again.
    CameraVideoView::setPlayerFactory([&mpv]() -> std::unique_ptr<VideoPlayer> { return MpvPlayer::create(&mpv); });
    {
        // The inner scope destroys the view and its player before the factory is cleared and
        // before mpv goes out of scope.
        CameraVideoView view(std::make_shared<CameraFeed>(clientWith(ownerTokens())), kDoor, false, true, std::nullopt);
        view.resize(320, 180);
        view.show();
        ASSERT_NE(view.player(), nullptr);
        // Allows 15 seconds instead of the default 8, because the first frame needs the stream
        // opened, buffered and decoded.
        EXPECT_TRUE(waitFor([&] { return !view.player()->frame().isNull(); }, 15000)) << "no frame";
        // Asks the player itself, so the test also fails if video plays with certificate checks
        // switched off.
        EXPECT_EQ(runTask(view.player()->playerProperty(QStringLiteral("tls-verify"))), QStringLiteral("yes"));
    }
    CameraVideoView::setPlayerFactory({});
}
