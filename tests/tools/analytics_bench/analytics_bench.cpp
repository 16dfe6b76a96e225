// The loyalty analytics on the client: reading a saved answer into the report, and the screen's first paint
// of it (request over a loopback listener to the content drawn once).
// Usage: analytics_bench ANSWER_FILE [runs]
//        analytics_bench --switch ANSWER_30 ANSWER_90 [runs] [answer ms]   (template answers; needs a display)
#include "platform/json/json.h"
#include "range_switch.h"

#include "app/config/auth_endpoints.h"
#include "app/models/analytics/loyalty_analytics.h"
#include "app/screens/analytics/loyalty_analytics_screen.h"
#include "app/services/analytics/analytics_service.h"
#include "platform/http/loopback_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace merovin;

namespace {

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // Picks the nearest rank, without interpolation. For 30 values, p = 0.95 gives 0.95 * 29 + 0.5
    // = 28.05, so index 28, the second largest; p = 0.5 gives index 15.
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc >= 4 && QByteArray(argv[1]) == "--switch") {
        QFile thirty(QString::fromLocal8Bit(argv[2]));
        QFile ninety(QString::fromLocal8Bit(argv[3]));
        if (!thirty.open(QIODevice::ReadOnly) || !ninety.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read the answers\n");
            return 1;
        }
        // Without further arguments this makes 10 runs with an answer time of 60 ms.
        return runRangeSwitchBench(thirty.readAll(), ninety.readAll(), argc > 4 ? std::atoi(argv[4]) : 10,
                                   argc > 5 ? std::atoi(argv[5]) : 60);
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ANSWER_FILE [runs]\n", argv[0]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray answer = file.readAll();
    const int runs = argc > 2 ? std::atoi(argv[2]) : 30;

    std::vector<double> reads;
    for (int i = 0; i < runs; ++i) {
        // The timer covers parsing and building the report; the file is already in memory.
        QElapsedTimer timer;
        timer.start();
        const LoyaltyAnalytics report = LoyaltyAnalytics::fromJson(parseJson(answer).value_or(Json::object()));
        reads.push_back(elapsedMs(timer));
        // An answer that does not parse is read as an empty object. This check ends the bench
        // instead of timing a report without content.
        if (report.trend.isEmpty()) {
            std::fprintf(stderr, "the answer holds no trend\n");
            return 1;
        }
    }

    // Each request gets the same saved answer, whatever its path, so the figures below hold no
    // back-end work.
    LoopbackHttpServer server([answer](HttpRequest) -> QCoro::Task<HttpResponse> {
        co_return HttpResponse::text(200, answer, "application/json");
    });
    if (!server.listen()) {
        return 1;
    }
    // Only the back-end address is replaced. This has to follow listen(), which settles the port,
    // and come before the first screen is made.
    AuthEndpoints endpoints = AuthEndpoints::current();
    endpoints.backendUrl = server.baseUrl().toString();
    AuthEndpoints::setForTesting(endpoints);
    auto http = std::make_shared<HttpClient>();
    std::vector<double> paints;
    for (int i = 0; i < runs; ++i) {
        AnalyticsScreenServices services;
        // Every run makes its own screen and service but shares the one HTTP client.
        services.reports.service = [http]() -> std::optional<AnalyticsService> {
            return AnalyticsService(AuthedHttp::owner(QStringLiteral("bench-key"), http));
        };
        QElapsedTimer timer;
        timer.start();
        auto* screen = new LoyaltyAnalyticsScreen(QStringLiteral("bench-loyalty"), services);
        screen->resize(880, 3000);
        screen->show();
        // The request is answered through the event loop, so events are processed in turns of up
        // to 5 ms until loading has ended and the content widget exists.
        while (screen->loading() || screen->findChild<QWidget*>(QStringLiteral("analyticsContent")) == nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QCoreApplication::processEvents();
        // grab() renders the whole widget into a pixmap, so the time includes one full drawing of
        // the content even if the window system has not asked for a paint yet.
        const QPixmap frame = screen->grab();
        paints.push_back(elapsedMs(timer));
        // The time is already taken, so tearing down the screen is not measured. The events it
        // leaves are handled before the next run's timer starts.
        delete screen;
        QCoreApplication::processEvents();
        if (frame.isNull()) {
            return 1;
        }
    }
    std::printf("read of the 90-day answer (%lld bytes): median %.2f ms, p95 %.2f ms\n",
                static_cast<long long>(answer.size()), percentile(reads, 0.5), percentile(reads, 0.95));
    std::printf("request to first paint: median %.1f ms, p95 %.1f ms (%d runs)\n", percentile(paints, 0.5),
                percentile(paints, 0.95), runs);
    return 0;
}
