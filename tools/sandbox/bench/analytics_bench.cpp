// Loads a year of activity (one million scan events over 20,000 passes of one loyalty template) into a
// sandbox data folder and times GET /api/analytics/loyalty for 7, 30 and 90 days.
// Usage: sandbox_analytics_bench DIR [events] [runs] [answer-file]
// With --business, times the reports of a folder seeded by sandbox_bench_seed (its membership template through
// /api/analytics/template and its loyalty template through /api/analytics/loyalty), the first one asked apart,
// and writes every answer into ANSWER-DIR when given.
// Usage: sandbox_analytics_bench --business DIR NOW-MS [runs] [answer-dir]
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/server/sandbox_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace merovin;
using namespace merovin::sandbox;

namespace {

constexpr int kPasses = 20000;
constexpr qint64 kDayMs = 86'400'000;
const std::string kAccount = "bench-owner";
const std::string kKey = "bench-analytics-key";

// Writes straight into the document store, without going through a request. Creation and update
// time are both nowMs; the dates that spread over the year are in the fields.
void put(SandboxApp& app, const std::string& path, firestore::Map fields, qint64 nowMs)
{
    StoredDocument document;
    document.path = path;
    document.fields = std::move(fields);
    document.createTime = firestore::Timestamp::fromMillis(nowMs);
    document.updateTime = document.createTime;
    app.documents().put(document);
}

// Fills the folder with one owner, one template, two locations, the members with their passes, and
// then the events. Ids are built from counters, so each load starts again at the same paths.
void load(SandboxApp& app, qint64 nowMs, int events)
{
    // A fixed seed repeats the same draws on each load with the same standard library. Braced
    // lists are evaluated left to right, so reordering the fields that draw numbers, or adding a
    // draw, changes all data after it.
    std::mt19937 random(51);
    std::uniform_int_distribution<int> pass(0, kPasses - 1);
    std::uniform_int_distribution<qint64> when(0, 365 * kDayMs);
    std::uniform_int_distribution<int> percent(0, 99);
    {
        // One transaction for the whole base set; otherwise SQLite would commit each of the 40,000
        // and more writes on its own, which is far slower.
        SqliteTransaction transaction(app.documents().database());
        // This key is the one main sends in X-API-Key, and userId in the documents below names
        // this same account.
        put(app, "users/" + kAccount, firestore::Map{{"apiKey", kKey}}, nowMs);
        put(app, "templates/bench-loyalty",
            firestore::Map{{"userId", kAccount},
                           {"name", "Bench stamps"},
                           {"type", "loyalty"},
                           {"useStampCollection", true},
                           {"pass", "{\"useStampCollection\": true, \"stampCount\": 10}"}},
            nowMs);
        put(app, "locations/bench-a", firestore::Map{{"userId", kAccount}, {"name", "Centre"}}, nowMs);
        put(app, "locations/bench-b", firestore::Map{{"userId", kAccount}, {"name", "Harbour"}}, nowMs);
        for (int i = 0; i < kPasses; ++i) {
            const std::string id = std::to_string(i);
            put(app, "members/bm-" + id, firestore::Map{{"userId", kAccount}, {"name", "Member " + id}}, nowMs);
            put(app, "passes/bp-" + id,
                firestore::Map{{"userId", kAccount},
                               {"templateId", "bench-loyalty"},
                               {"memberId", "bm-" + id},
                               {"created", nowMs - when(random)},
                               {"collectedStamps", percent(random) % 11},
                               {"walletType", percent(random) < 50 ? "apple" : "google"}},
                nowMs);
        }
        transaction.commit();
    }
    QElapsedTimer timer;
    timer.start();
    int written = 0;
    // Commits in batches of up to 20,000 to bound the size of a transaction. `written` runs on
    // across batches, so 50,000 events make batches of 20,000, 20,000 and 10,000.
    while (written < events) {
        SqliteTransaction transaction(app.documents().database());
        for (int i = 0; i < 20000 && written < events; ++i, ++written) {
            // Passes are drawn evenly, so a million events over 20,000 passes average 50 per pass.
            const std::string passId = "bp-" + std::to_string(pass(random));
            // About 40 in 100 events are stamps; the choice is kept because both the event type
            // and the payload below depend on it.
            const bool stamp = percent(random) < 40;
            firestore::Map fields{{"eventType", stamp ? "stamp" : "scan"},
                                  {"userId", kAccount},
                                  {"passId", passId},
                                  {"templateId", "bench-loyalty"},
                                  {"isValid", percent(random) < 95},
                                  {"scanTime", nowMs - when(random)},
                                  {"locationId", percent(random) < 70 ? "bench-a" : "bench-b"}};
            if (stamp) {
                fields.set("payload", firestore::Map{{"before", 1}, {"after", 2}});
            }
            put(app, "scan_events/be" + std::to_string(written), std::move(fields), nowMs);
        }
        transaction.commit();
        // The carriage return rewrites one progress line, and stderr keeps it out of the results
        // printed to stdout.
        std::fprintf(stderr, "\rloaded %d events (%.1f s)", written, timer.elapsed() / 1000.0);
    }
    std::fprintf(stderr, "\n");
}

// Picks the nearest rank from a sorted copy, without interpolating. With 20 values, p 0.95 gives
// 0.95 * 19 + 0.5 = 18.55, so index 18, the second highest; p 0.5 gives index 10. The list must
// not be empty, since size() - 1 would wrap around.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// The query must arrive already percent-encoded, as it is copied unchanged into both rawQuery and
// target.
HttpRequest analyticsRequest(const QByteArray& path, const QByteArray& query, const std::string& key)
{
    HttpRequest request;
    request.method = "GET";
    request.rawPath = path;
    request.rawQuery = query;
    request.target = request.rawPath + "?" + request.rawQuery;
    request.headers.set("X-API-Key", QByteArray::fromStdString(key));
    return request;
}

int benchBusiness(const QString& folder, qint64 nowMs, int runs, const QString& answers)
{
    SandboxOptions options;
    options.dataDirectory = folder;
    options.passwordIterations = 1000;
    // The clock is given the caller's NOW-MS, so the report ranges can be lined up with the dates
    // in the seeded folder.
    SandboxApp app(options, std::make_unique<SandboxClock>(nowMs));
    const std::string key = "sandbox-bench-pass-api-key";
    struct Report {
        const char* name;
        QByteArray path;
        QByteArray query;
    };
    const Report reports[] = {
        {"template", "/api/analytics/template", "templateIds=bench-membership"},
        {"loyalty", "/api/analytics/loyalty", "templateId=bench-loyalty"},
    };
    // Set once for the whole run, not per report, since the first request may carry one-time costs
    // such as cold caches. With 10 runs, the template report for 7d thus has 9 latencies and the
    // others have 10.
    bool first = true;
    for (const Report& report : reports) {
        for (const char* range : {"7d", "30d", "90d"}) {
            const QByteArray query = report.query + "&range=" + range + "&tz=Europe%2FZagreb";
            std::vector<double> latencies;
            QByteArray body;
            for (int i = 0; i < runs; ++i) {
                QElapsedTimer timer;
                timer.start();
                // waitFor blocks until the coroutine has finished, so the time covers the complete
                // answer. Building the request falls inside the measured span too, unlike in main.
                const HttpResponse response = QCoro::waitFor(app.handle(analyticsRequest(report.path, query, key)));
                const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
                // Any other status ends the benchmark with exit code 1, so a quick error answer
                // can't lower the median.
                if (response.status != 200) {
                    std::fprintf(stderr, "request failed: %d %s\n", response.status, response.body.constData());
                    return 1;
                }
                if (first) {
                    std::printf("first report of the run (%s %s): %.1f ms\n", report.name, range, ms);
                    first = false;
                } else {
                    latencies.push_back(ms);
                }
                body = response.body;
            }
            // With a single run, the first combination has only its separately printed time and
            // nothing for percentile to work on.
            if (!latencies.empty()) {
                std::printf("%s %s: median %.1f ms, p95 %.1f ms (%zu runs, answer %lld bytes)   (target: < 300 ms)\n",
                            report.name, range, percentile(latencies, 0.5), percentile(latencies, 0.95),
                            latencies.size(), static_cast<long long>(body.size()));
            }
            if (!answers.isEmpty()) {
                // Gives names such as template-7d.json, holding the body of the last run. QFile
                // creates no folders, so the answer directory has to exist beforehand.
                QFile out(answers + QLatin1Char('/') + QLatin1String(report.name) + QLatin1Char('-') +
                          QLatin1String(range) + QLatin1String(".json"));
                if (out.open(QIODevice::WriteOnly)) {
                    out.write(body);
                }
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before the first request, because QCoro::waitFor runs a Qt event loop.
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [events] [runs] [answer-file]\n", argv[0]);
        return 2;
    }
    // The views compare the text, where comparing the char pointers would not. In this mode the
    // folder moves to argv[2], and the positions after it have other meanings.
    if (QByteArrayView(argv[1]) == QByteArrayView("--business")) {
        if (argc < 4) {
            std::fprintf(stderr, "usage: %s --business DIR NOW-MS [runs] [answer-dir]\n", argv[0]);
            return 2;
        }
        return benchBusiness(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), argc > 4 ? std::atoi(argv[4]) : 10,
                             argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString());
    }
    const int events = argc > 2 ? std::atoi(argv[2]) : 1'000'000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 20;
    // Held constant so that a folder loaded once keeps matching the ranges on later runs. With the
    // real time, the events would drift out of the 7-day window; changing the value has the same
    // effect on folders already loaded.
    const qint64 nowMs = 1'767'607'200'000; // 2026-01-05T10:00:00Z

    SandboxOptions options;
    options.dataDirectory = QString::fromLocal8Bit(argv[1]);
    options.passwordIterations = 1000;
    SandboxApp app(options, std::make_unique<SandboxClock>(nowMs));
    auto count = app.documents().database().prepare("SELECT COUNT(*) FROM documents WHERE collection = 'scan_events'");
    count.step();
    // A folder that already holds enough events is reused, even if it has more than asked for.
    // With too few, load writes the full number from the start and doesn't just add the
    // difference.
    if (count.columnInt(0) < events) {
        load(app, nowMs, events);
        // Gathers table and index statistics for SQLite's query planner. They are stored in the
        // database, so later runs that skip the load still have them.
        app.documents().database().exec("ANALYZE");
    }
    for (const char* range : {"7d", "30d", "90d"}) {
        std::vector<double> latencies;
        QByteArray body;
        for (int i = 0; i < runs; ++i) {
            HttpRequest request;
            request.method = "GET";
            request.rawPath = "/api/analytics/loyalty";
            request.rawQuery = QByteArray("templateId=bench-loyalty&range=") + range + "&tz=Europe%2FZagreb";
            request.target = request.rawPath + "?" + request.rawQuery;
            request.headers.set("X-API-Key", QByteArray::fromStdString(kKey));
            QElapsedTimer timer;
            timer.start();
            const HttpResponse response = QCoro::waitFor(app.handle(request));
            // Each run counts here, including the first, so a slow first request shows up in the
            // 7d figures.
            latencies.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            if (response.status != 200) {
                std::fprintf(stderr, "request failed: %d %s\n", response.status, response.body.constData());
                return 1;
            }
            body = response.body;
        }
        std::printf("loyalty %s: median %.1f ms, p95 %.1f ms (%d runs, answer %lld bytes)   (target: < 300 ms)\n",
                    range, percentile(latencies, 0.5), percentile(latencies, 0.95), runs,
                    static_cast<long long>(body.size()));
        // Only the answer for the widest range is saved, taken from its last run.
        if (argc > 4 && QByteArrayView(range) == QByteArrayView("90d")) {
            QFile out(QString::fromLocal8Bit(argv[4]));
            if (out.open(QIODevice::WriteOnly)) {
                out.write(body);
            }
        }
    }
    return 0;
}
