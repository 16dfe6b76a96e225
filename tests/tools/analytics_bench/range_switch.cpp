/*
 * Measures how long the analytics screen takes to show its 30-day report and then to replace it
 * with the 90-day one. A loopback server holds each answer back for a set time, an event filter on
 * the application stamps the paints of the report widget, and a coroutine opens the screen, picks
 * the new range and subtracts the stamps. One clock supplies the stamps, so it has to be running
 * before the first round. A plain panel timed in the same window gives a figure to compare with,
 * and medians and 95th percentiles are printed after the last round.
 */
#include "range_switch.h"

#include "app/config/auth_endpoints.h"
#include "app/screens/analytics/template_analytics_screen.h"
#include "app/services/analytics/analytics_service.h"
#include "platform/http/loopback_server.h"

#include <QApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace merovin;

namespace {

QElapsedTimer benchClock;

double msOf(qint64 ns)
{
    return static_cast<double>(ns) / 1e6;
}

// Nearest rank on a sorted copy, so the caller's order is kept. With 20 values, p = 0.95 gives
// 0.95 * 19 + 0.5 = 18.55, cut to index 18, and p = 0.5 gives index 10. No values give 0.
double percentileOf(std::vector<double> values, double p)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// The paints of widgets named `name`: the first of one not seen before, and the first of it drawn opaque.
class PaintLog final : public QObject {
public:
    explicit PaintLog(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    // Starts a new measurement. Paints of `old` are passed over by address; nullptr lets a widget
    // of the right name count at once.
    void arm(QObject* old) { old_ = old, firstNs = opaqueNs = 0; }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || watched == old_ || watched->objectName() != name_) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
        const bool opaque = effect == nullptr || !effect->isEnabled() || effect->opacity() >= 1;
        // The turn of the event loop after the paint: the frame is on screen.
        if (firstNs == 0) {
            // -1 means a stamp is on its way: a second paint before the timer fires finds a
            // non-zero value and schedules nothing. Readers therefore test for > 0, not for != 0.
            firstNs = -1;
            QTimer::singleShot(0, this, [this] { firstNs = benchClock.nsecsElapsed(); });
        }
        if (opaque && opaqueNs == 0) {
            opaqueNs = -1;
            QTimer::singleShot(0, this, [this] { opaqueNs = benchClock.nsecsElapsed(); });
        }
        // False lets the event go on to the widget, so watching does not suppress the paint.
        return false;
    }
    qint64 firstNs = 0;
    qint64 opaqueNs = 0;

private:
    QString name_;
    QObject* old_ = nullptr;
};

QCoro::Task<int> run(QByteArray answer30, QByteArray answer90, int runs, int answerMs)
{
    qint64 answeredNs = 0;
    // A range other than 90d gets the 30-day body. The stamp is taken after the wait and before
    // the response is returned, so sending, receiving and parsing it count towards the paint, not
    // the answer.
    LoopbackHttpServer server([&](HttpRequest request) -> QCoro::Task<HttpResponse> {
        const bool ninety = request.queryValue(QStringLiteral("range")) == QLatin1String("90d");
        QTimer delay;
        delay.setTimerType(Qt::PreciseTimer);
        delay.setSingleShot(true);
        delay.start(answerMs);
        co_await qCoro(delay).waitForTimeout();
        answeredNs = benchClock.nsecsElapsed();
        co_return HttpResponse::text(200, ninety ? answer90 : answer30, "application/json");
    });
    if (!server.listen()) {
        co_return 1;
    }
    AuthEndpoints endpoints = AuthEndpoints::current();
    endpoints.backendUrl = server.baseUrl().toString();
    AuthEndpoints::setForTesting(endpoints);
    auto http = std::make_shared<HttpClient>();
    QWidget window;
    window.resize(1180, 820);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(300, 0, 0, 0); // the sidebar's place
    window.show();
    // Polls once a millisecond through a timer, so that the event loop keeps serving requests and
    // paints meanwhile. It gives up after 10 seconds and asks `done` once more for the result.
    // `done` is held by reference, which works because the caller's temporary lives until its
    // co_await expression ends.
    const auto until = [](const std::function<bool()>& done) -> QCoro::Task<bool> {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10'000) {
            QTimer tick;
            tick.setSingleShot(true);
            tick.start(1);
            co_await qCoro(tick).waitForTimeout();
        }
        co_return done();
    };
    std::vector<double> firstOwn, toAnswer, toFirst, toOpaque, reference;
    PaintLog content(QStringLiteral("analyticsContent"));
    for (int i = 0; i < runs; ++i) {
        AnalyticsScreenServices services;
        services.reports.service = [http]() -> std::optional<AnalyticsService> {
            return AnalyticsService(AuthedHttp::owner(QStringLiteral("bench-key"), http));
        };
        // Set anew in each round: the pick may write another range here, and the next round must
        // open on 30 days again.
        std::optional<QString> stored = QStringLiteral("30d");
        services.readRange = [&stored] { return stored; };
        services.writeRange = [&stored](const QString& key) { stored = key; };
        content.arm(nullptr);
        // Zeroed before each step, so a value other than 0 proves that the server answered during
        // this step and the report did not appear without a request.
        answeredNs = 0;
        const qint64 openedNs = benchClock.nsecsElapsed();
        auto* screen = new TemplateAnalyticsScreen({QStringLiteral("bench-membership")}, services);
        layout->addWidget(screen);
        const bool shown = co_await until([&] { return !screen->loading() && content.opaqueNs > 0; });
        if (!shown || answeredNs == 0) {
            std::fprintf(stderr, "the 30-day report was not shown\n");
            co_return 1;
        }
        // The program's own part of the first report: opening the screen to the request, and the answer to the paint.
        firstOwn.push_back(msOf(content.firstNs - openedNs) - answerMs);
        // Gives work left over from the first report 300 ms to run out before the pick is timed.
        QTimer settle;
        settle.setSingleShot(true);
        settle.start(300);
        co_await qCoro(settle).waitForTimeout();
        // The 30-day content may repaint after the pick; naming it as the old widget keeps those
        // paints out. The stamps thus depend on the screen building a new widget of this name.
        // Were the old one refilled instead, the wait would run out and the round would fail.
        content.arm(screen->findChild<QWidget*>(QStringLiteral("analyticsContent")));
        answeredNs = 0;
        const qint64 pickedNs = benchClock.nsecsElapsed();
        screen->pickRange(LoyaltyRange::d90);
        const bool switched = co_await until([&] { return content.opaqueNs > 0 && content.firstNs > 0; });
        if (!switched || answeredNs == 0) {
            std::fprintf(stderr, "the 90-day report was not shown\n");
            co_return 1;
        }
        // This figure includes the set wait, unlike firstOwn. With a pick at 5000 ms, the answer
        // at 5123, the first paint at 5140 and the opaque one at 5290, the three figures are 123,
        // 17 and 167 ms.
        toAnswer.push_back(msOf(answeredNs - pickedNs));
        toFirst.push_back(msOf(content.firstNs - answeredNs));
        toOpaque.push_back(msOf(content.opaqueNs - answeredNs));
        delete screen;
        // The reference: a stock panel over the same window, timed the same way.
        PaintLog stock(QStringLiteral("stock-panel"));
        auto* panel = new QWidget(&window);
        panel->setObjectName(QStringLiteral("stock-panel"));
        panel->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(panel);
        column->addWidget(new QLabel(QStringLiteral("Check-ins 219,531")));
        column->addWidget(new QLabel(QStringLiteral("Active members 88,897")));
        column->addWidget(new QPushButton(QStringLiteral("Refresh")));
        panel->setGeometry(340, 160, 500, 500);
        const qint64 stockStart = benchClock.nsecsElapsed();
        panel->show();
        co_await until([&] { return stock.firstNs > 0; });
        reference.push_back(msOf(stock.firstNs - stockStart));
        delete panel;
    }
    const auto line = [](const char* name, const std::vector<double>& values) {
        std::printf("%-52s median %7.1f ms   p95 %7.1f ms\n", name, percentileOf(values, 0.5),
                    percentileOf(values, 0.95));
    };
    std::printf("30 to 90 days, answers after %d ms, %d runs\n", answerMs, runs);
    line("first report: opening to its first paint, less the answer's wait", firstOwn);
    line("pick to the answer", toAnswer);
    line("answer to the 90-day report's first paint", toFirst);
    line("answer to the 90-day report at full opacity", toOpaque);
    line("reference: a stock panel's first paint", reference);
    co_return 0;
}

} // namespace

int runRangeSwitchBench(const QByteArray& answer30, const QByteArray& answer90, int runs, int answerMs)
{
    benchClock.start();
    int code = 1;
    auto body = [&]() -> QCoro::Task<> {
        code = co_await run(answer30, answer90, runs, answerMs);
        qApp->quit();
    };
    // Started from inside the loop, because a quit() called before exec() would be lost. The
    // references held by `body` stay valid, since exec() returns only after the quit.
    QTimer::singleShot(0, [&] { body(); });
    qApp->exec();
    return code;
}
