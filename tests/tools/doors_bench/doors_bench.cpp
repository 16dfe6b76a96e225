// The door opening round trip (the open command through the terminal API to the simulated controller and its
// outcome) and the status poll of many controllers, on the demo business of a running sandbox. Usage:
// doors_bench BASE_URL ADMIN_KEY [opens] [controllers]   (adds BENCH-ZK-* controllers and doors to the demo)
#include "app/config/auth_endpoints.h"
#include "app/services/auth/authed_http.h"
#include "app/services/terminals/terminal_api_exception.h"
#include "app/services/terminals/terminal_service.h"
#include "app/widgets/doors/door_opening.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace merovin;

namespace {

struct Figures {
    std::vector<double> ms;
    // Sorts the samples in place, so the order of the rounds is gone afterwards.
    void print(const char* what)
    {
        std::sort(ms.begin(), ms.end());
        // The index is q * n cut down and capped at the last element: 200 samples give index 100
        // for the median and 190 for the 95th percentile.
        const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
        std::printf("%-28s median %7.2f ms   p95 %7.2f ms   (%zu rounds)\n", what, at(0.5), at(0.95), ms.size());
    }
};

Json unclaimedBody(const QString& serial)
{
    return {{"serialNumber", serial.toStdString()}, {"accountId", "demo-owner"}, {"model", "ZKTeco C3-400"}};
}

HttpHeaders adminHeaders(const QByteArray& key)
{
    return HttpHeaders{{"X-Sandbox-Admin-Key", key}};
}

// Signs in, registers the controllers, then times the two operations one call after another.
// Arguments are taken by value so that the coroutine owns them across its suspensions. Returns 0,
// or 1 at the first refusal.
QCoro::Task<int> run(QString baseUrl, QByteArray adminKey, int opens, int controllers)
{
    // Both addresses are pointed at the sandbox before the service is built, so that its calls do
    // not go to the configured backend.
    AuthEndpoints endpoints = AuthEndpoints::current();
    endpoints.backendUrl = baseUrl;
    endpoints.webAppUrl = baseUrl;
    AuthEndpoints::setForTesting(endpoints);
    auth::FirebaseAuth auth(auth::AuthSettings::forEmulator(baseUrl), nullptr);
    const std::string email = "owner@demo.merovin.test";
    const std::string password = "demo-owner-pass";
    co_await auth.signInWithEmailAndPassword(email, password);
    auth::FirebaseAuth* signedIn = &auth;
    auto service = std::make_shared<TerminalService>(
        AuthedHttp::collaborator(QStringLiteral("demo-owner"), [signedIn]() -> QCoro::Task<std::optional<QString>> {
            const std::string token = co_await signedIn->getIdToken();
            co_return QString::fromStdString(token);
        }));
    HttpClient http;
    for (int i = 0; i < controllers; ++i) {
        const QString serial = QStringLiteral("BENCH-ZK-%1").arg(i);
        const Json body = unclaimedBody(serial);
        const HttpHeaders headers = adminHeaders(adminKey);
        const QUrl url(baseUrl + QStringLiteral("/sandbox/v1/controllerUnclaimed"));
        co_await http.postJson(url, body, headers);
        try {
            co_await service->create(TerminalKind::zkteco, serial, QStringLiteral("demo-front-desk"),
                                     QStringLiteral("Bench door %1").arg(i), 1);
        } catch (const TerminalApiException& refused) {
            // 409 is taken to mean that an earlier run registered this controller, so the bench
            // can be repeated on the same sandbox. Any other status ends the run.
            if (refused.status() != 409) {
                std::fprintf(stderr, "register %s: %s\n", qPrintable(serial), refused.what());
                co_return 1;
            }
        }
    }
    // The first controller of the loop above, with the same location and door number it was
    // registered with. It has to exist, from this run or an earlier one.
    Terminal door;
    door.kind = TerminalKind::zkteco;
    door.serialNumber = QStringLiteral("BENCH-ZK-0");
    door.locationId = QStringLiteral("demo-front-desk");
    door.doorNumber = 1;
    Figures open;
    for (int i = 0; i < opens; ++i) {
        QElapsedTimer timer;
        timer.start();
        const DoorOpenOutcome outcome = co_await sendOpenDoor(service, door);
        open.ms.push_back(timer.nsecsElapsed() / 1e6);
        if (!outcome.ok) {
            std::fprintf(stderr, "open refused: %s\n", qPrintable(outcome.message));
            co_return 1;
        }
    }
    Figures poll;
    for (int i = 0; i < 100; ++i) {
        QElapsedTimer timer;
        timer.start();
        const ControllerStatuses statuses = co_await service->controllerStatus();
        poll.ms.push_back(timer.nsecsElapsed() / 1e6);
        // More controllers than asked for are accepted, as the demo or an earlier run may have
        // added some; hence the plus sign in the printed name. Fewer would make the timing
        // meaningless.
        if (statuses.size() < controllers) {
            std::fprintf(stderr, "status answered %lld controllers\n", static_cast<long long>(statuses.size()));
            co_return 1;
        }
    }
    open.print("door open round trip");
    // Kept in a variable because print() gets a bare pointer into its bytes.
    const QByteArray pollName = QStringLiteral("status poll (%1+ controllers)").arg(controllers).toUtf8();
    poll.print(pollName.constData());
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: doors_bench BASE_URL ADMIN_KEY [opens] [controllers]\n");
        return 2;
    }
    const QString baseUrl = QString::fromLocal8Bit(argv[1]);
    const QByteArray adminKey = QByteArray(argv[2]);
    const int opens = argc > 3 ? std::atoi(argv[3]) : 200;
    const int controllers = argc > 4 ? std::atoi(argv[4]) : 50;
    // Stays 1 unless run() finishes and writes its own result.
    int code = 1;
    QTimer::singleShot(0, [&] {
        // The lambda captures nothing: its closure is gone after the first suspension, while
        // parameters are copied into the coroutine. `out` points to a local of main that outlives
        // the event loop.
        [](QString url, QByteArray key, int n, int c, int* out) -> QCoro::Task<> {
            *out = co_await run(url, key, n, c);
            QCoreApplication::quit();
        }(baseUrl, adminKey, opens, controllers, &code);
    });
    app.exec();
    return code;
}
