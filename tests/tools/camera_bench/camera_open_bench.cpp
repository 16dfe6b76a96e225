// Open to first video frame through the stand-in gateway (in process, tunnelled under the real names), 50
// openings each of live SD, live HD and playback (with its recordings lookup); each opening fetches a fresh
// access pair. Usage: camera_open_bench [openings]
#include "app/config/auth_endpoints.h"
#include "app/models/playback_start.h"
#include "app/services/auth/authed_http.h"
#include "app/services/cameras/camera_gateway_client.h"
#include "app/services/cameras/camera_tls.h"
#include "app/services/cameras/camera_token_service.h"
#include "platform/async/task_scope.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/json/json.h"
#include "platform/media/media_feed.h"
#include "platform/media/mpv_player.h"
#include "tests/support/sandbox_process.h"
#include "tests/support/test_paths.h"
#include "tools/camera_gateway/camera_gateway_server.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QNetworkProxyFactory>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace merovin;

namespace {

const QString kGateway = QStringLiteral("https://cams-bench.gateway.merovin.app");

class Tunnel : public QNetworkProxyFactory {
public:
    explicit Tunnel(quint16 port) : port_(port) {}
    // Requests for names under the gateway's domain go to the local port as to an HTTP proxy, so
    // their URLs keep the https host name; other hosts, such as the sandbox on its own address,
    // are reached directly.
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

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Blocks on a task by running a nested event loop until its result arrives. The result callback
// writes to locals of this function, which is sound because it does not return before the value is
// there. T has to be a real value, which is why the helpers below return a bool that nobody reads.
template <typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> value;
    QEventLoop loop;
    TaskScope::application().start([&task]() -> QCoro::Task<T> { return std::move(task); },
                                   [&](const T& result) {
                                       value = result;
                                       loop.quit();
                                   });
    // A task can finish while it is being started. Its quit() then comes before exec() and has no
    // effect, so entering the loop would wait with nothing left to end it.
    if (!value) {
        loop.exec();
    }
    return *value;
}

// Milliseconds of one opening. totalMs runs from the start to the first frame; the other three are
// consecutive parts of the way to the first chunk of video. The rest of the total is the time from
// that chunk to the frame.
struct Opening {
    double totalMs = 0;
    double tokenMs = 0;
    double recordingsMs = 0;
    double connectMs = 0;
};

enum class Mode { liveSd, liveHd, playback };

// Goes through one opening from token to picture and returns nullopt when there is no token, no
// player, or no frame within the time limit. The clock starts before the token is fetched, so the
// setup in between is part of the total.
std::optional<Opening> openOnce(Mode mode, QLibrary& mpv, HttpClient& http, const AuthedHttp& owner)
{
    const CameraStream door{QStringLiteral("door"), QStringLiteral("Door"), QStringLiteral("door-hd"), true};
    QElapsedTimer clock;
    clock.start();
    Opening opening;
    auto tokens = std::make_shared<CameraTokenService>(owner);
    const std::optional<CameraAccessToken> token = run(tokens->fetch());
    if (!token) {
        return std::nullopt;
    }
    opening.tokenMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    auto client =
        std::make_shared<CameraGatewayClient>(CameraGateway(CameraConfig{kGateway, {door}}, *token), tokens, http);
    QUrl url = mode == Mode::liveHd ? client->gateway().hdFor(door) : client->gateway().liveFor(door);
    if (mode == Mode::playback) {
        // Playback asks for a moment two hours ago and looks up recordings from 12 hours before it
        // to one hour after: at 20:00 it asks for 18:00 and searches 06:00 to 19:00. Without a
        // start found in the spans, the asked moment itself is used.
        const qint64 asked = QDateTime::currentMSecsSinceEpoch() - 2 * 3600000;
        const qint64 before = clock.nsecsElapsed();
        const auto spans =
            run(CameraGatewayClient::fetchRecordings(client, door, asked - 12 * 3600000, asked + 3600000));
        opening.recordingsMs = static_cast<double>(clock.nsecsElapsed() - before) / 1e6;
        url = client->gateway().playback(door, playbackStartFor(asked, spans).value_or(asked));
    }
    std::unique_ptr<MpvPlayer> player = MpvPlayer::create(&mpv);
    if (!player) {
        return std::nullopt;
    }
    // Wraps the step in a task with a result, as run() needs one, and waits for it to end before
    // the player opens anything. The player comes in as a parameter, so the coroutine keeps its
    // own copy of the pointer.
    run([](VideoPlayer* p) -> QCoro::Task<bool> {
        co_await CameraTls::secure(p);
        co_return true;
    }(player.get()));
    auto feed = std::make_shared<MediaFeed>();
    player->setVolume(0);
    player->open(feed, url.toString());
    // -1 stands for no chunk yet, and only the first chunk replaces it. The scope is declared
    // after this variable and the clock, both of which the stream's callback refers to, so it is
    // destroyed before them on every return.
    qint64 firstChunk = -1;
    TaskScope scope;
    scope.start([client, url, feed, &firstChunk, &clock] {
        return CameraGatewayClient::stream(client, url, [feed, &firstChunk, &clock](const QByteArray& chunk) {
            if (firstChunk < 0) {
                firstChunk = clock.nsecsElapsed();
            }
            feed->push(chunk);
        });
    });
    QEventLoop loop;
    QObject::connect(player.get(), &VideoPlayer::frameChanged, &loop, &QEventLoop::quit);
    // The loop ends on the first frame or after 15 seconds; the check after it tells the two
    // apart. With the loop as its context, the timer cannot fire once the loop is gone.
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    if (player->frame().isNull() || firstChunk < 0) {
        return std::nullopt;
    }
    opening.totalMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // What remains of the time to the first chunk once the earlier steps are taken off: with the
    // chunk at 95 ms, a token of 12 and a lookup of 30, connecting took 53 ms. Both figures are
    // taken before the cancels, so teardown is not counted.
    opening.connectMs = static_cast<double>(firstChunk) / 1e6 - opening.tokenMs - opening.recordingsMs;
    scope.cancel();
    feed->cancel();
    return opening;
}

QCoro::Task<bool> signIn(auth::FirebaseAuth& owner)
{
    co_await owner.signInWithEmailAndPassword("owner@seed.merovin.test", "owner-pass-1");
    co_return true;
}

QCoro::Task<bool> addLocation(firestore::Firestore& db, firestore::Map location)
{
    co_await db.collection("locations").add(std::move(location));
    co_return true;
}

// Nearest rank; needs at least one value, which report() ensures by returning early. For 50 values
// the median is index 25 (0.5 * 49 + 0.5) and the 95th percentile index 47 (47.05 cut down).
double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(std::min<double>(values.size() - 1, share * (values.size() - 1) + 0.5));
    return values[index];
}

void report(const char* name, const std::vector<Opening>& openings)
{
    if (openings.empty()) {
        std::printf("%-10s no opening reached a frame\n", name);
        return;
    }
    // Each column is sorted by itself, so the medians in a row may come from different openings
    // and need not add up to the total.
    const auto column = [&](double Opening::*field) {
        std::vector<double> values;
        for (const Opening& opening : openings) {
            values.push_back(opening.*field);
        }
        return std::make_pair(percentile(values, 0.5), percentile(values, 0.95));
    };
    const auto total = column(&Opening::totalMs);
    const auto token = column(&Opening::tokenMs);
    const auto recordings = column(&Opening::recordingsMs);
    const auto connect = column(&Opening::connectMs);
    std::printf("%-10s n=%zu  first frame %7.1f / %7.1f ms   token %6.1f / %6.1f   recordings %6.1f / %6.1f   "
                "connect %6.1f / %6.1f   (median / p95)\n",
                name, openings.size(), total.first, total.second, token.first, token.second, recordings.first,
                recordings.second, connect.first, connect.second);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object exists, since that is when Qt chooses its
    // platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Text that is not a number reads as 0 and is raised to 1.
    const int openings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    QLibrary mpv(QStringLiteral("mpv"), 2);
    if (!mpv.load()) {
        std::fprintf(stderr, "libmpv is not installed\n");
        return 1;
    }
    test::SandboxProcess sandbox;
    test::SandboxProcessOptions options;
    options.seedFile = QStringLiteral("tests/support/account_seed.json");
    if (!sandbox.start(options)) {
        std::fprintf(stderr, "the sandbox did not start\n");
        return 1;
    }
    const QString pki = test::binDirectory() + QStringLiteral("/camera_pki/");
    HttpClient checks;
    camera_gateway::CameraGatewayServer server(
        QSslCertificate(readAll(pki + QStringLiteral("gateway.pem"))),
        QSslKey(readAll(pki + QStringLiteral("gateway.key")), QSsl::Ec),
        [&](QString origin, QByteArray id, QByteArray secret, std::function<void(bool)> answer) {
            // The gateway's question is answered later, when the sandbox replies: status 200
            // admits the client, anything else refuses it. The strings are captured by value
            // because they must outlast this call; the sandbox and `checks` are locals of main
            // declared before the server, so they outlive it.
            TaskScope::application().start(
                [&, origin, id, secret] {
                    return checks.postJson(QUrl(sandbox.baseUrl() + QStringLiteral("/api/cameras/check")),
                                           Json{{"gateway", origin.toStdString()},
                                                {"clientId", id.toStdString()},
                                                {"clientSecret", secret.toStdString()}});
                },
                [answer](const HttpResponse& response) { answer(response.status == 200); });
        });
    if (!server.start()) {
        std::fprintf(stderr, "the gateway stand-in did not start\n");
        return 1;
    }
    // Needs the port, so it follows the server's start. Qt takes ownership of the factory.
    QNetworkProxyFactory::setApplicationProxyFactory(new Tunnel(server.serverPort()));
    CameraTls::setAssetPathForTesting(pki + QStringLiteral("ca.pem"));
    AuthEndpoints endpoints = AuthEndpoints::current();
    endpoints.backendUrl = sandbox.serviceUrl(test::BackendService::api);
    AuthEndpoints::setForTesting(endpoints);
    auth::FirebaseAuth owner(
        auth::AuthSettings::forEmulator(sandbox.serviceUrl(test::BackendService::auth), sandbox.apiKey()), nullptr);
    // Comes before the database write, which gets its identity from this user's token provider.
    run(signIn(owner));
    firestore::FirestoreSettings settings;
    settings.baseUrl = sandbox.serviceUrl(test::BackendService::documents);
    firestore::Firestore db(settings, owner.idTokenProvider());
    // The gateway address and the stream id `door` have to match those openOnce() uses, since the
    // client there is built from constants and not from this document.
    const firestore::Map cameras{{"gateway", kGateway.toStdString()},
                                 {"streams", firestore::Array{firestore::Map{{"id", "door"}}}}};
    run(addLocation(db,
                    firestore::Map{{"userId", "seed-owner"}, {"name", "Bench"}, {"created", 1}, {"cameras", cameras}}));
    HttpClient http;
    const AuthedHttp api = AuthedHttp::owner(QStringLiteral("seed-owner-key"));
    const std::pair<const char*, Mode> modes[] = {
        {"live SD", Mode::liveSd}, {"live HD", Mode::liveHd}, {"playback", Mode::playback}};
    for (const auto& [name, mode] : modes) {
        std::vector<Opening> results;
        for (int i = 0; i < openings; ++i) {
            // An opening that failed is left out of the figures, and the printed n shows how many
            // remain.
            if (const std::optional<Opening> opening = openOnce(mode, mpv, http, api)) {
                results.push_back(*opening);
            }
        }
        report(name, results);
    }
    return 0;
}
