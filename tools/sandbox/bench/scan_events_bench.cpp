// Loads one million scan_events for several accounts into a sandbox data folder and times the pass
// validator's query (account, pass, today's scanTime range, isValid) through the document service.
// Usage: sandbox_scan_events_bench DIR [events] [queries]
#include "platform/firebase/firestore/wire_format.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "tools/sandbox/server/sandbox_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace merovin;
using namespace merovin::sandbox;

namespace {

constexpr int kAccounts = 8;
// Eight accounts with 2000 passes make 16000 passes, so a million events give about 62 per pass,
// of which roughly three are both today's and valid.
constexpr int kPassesPerAccount = 2000;
constexpr qint64 kDayMs = 86'400'000;

// The same id is the userId of the events, the uid in the tokens and the filter of the queries, so
// the three have to come from here.
std::string accountId(int index)
{
    return "bench-account-" + std::to_string(index);
}

// Fills the collection with generated events in batches of up to 20000 per transaction. The fixed
// seed repeats the same data from run to run, which keeps timings comparable.
void load(SandboxApp& app, qint64 todayStartMs, int events)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> account(0, kAccounts - 1);
    std::uniform_int_distribution<int> pass(0, kPassesPerAccount - 1);
    // Offsets run from 364 days before today's start to today's last millisecond, 365 days in all.
    std::uniform_int_distribution<qint64> when(-364 * kDayMs, kDayMs - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    const firestore::Timestamp now = firestore::Timestamp::fromMillis(todayStartMs);
    // One scan in twenty is today's; the rest spread over the past year.
    const auto scanTime = [&] {
        const qint64 offset = when(random);
        // The remainder of a negative offset is negative, so a day is added and the remainder
        // taken again: -1 becomes kDayMs - 1, the last millisecond of today.
        return todayStartMs + (percent(random) < 5 ? (offset % kDayMs + kDayMs) % kDayMs : offset);
    };
    QElapsedTimer timer;
    timer.start();
    int written = 0;
    while (written < events) {
        SqliteTransaction transaction(app.documents().database());
        // Both limits matter: 50000 events load as 20000, 20000 and 10000. written also numbers
        // the documents, so it carries on across batches.
        for (int i = 0; i < 20000 && written < events; ++i, ++written) {
            const int a = account(random);
            StoredDocument document;
            document.path = "scan_events/e" + std::to_string(written);
            document.fields =
                firestore::Map{{"eventType", "scan"},
                               {"userId", accountId(a)},
                               {"passId", "pass-" + std::to_string(a) + "-" + std::to_string(pass(random))},
                               {"templateId", "t1"},
                               {"isValid", percent(random) < 90},
                               {"scanTime", scanTime()},
                               {"scanMode", "desktop"},
                               {"lookupVersion", 2}};
            document.createTime = now;
            document.updateTime = now;
            app.documents().put(document);
        }
        transaction.commit();
        // The carriage return rewrites one progress line, and stderr keeps it out of the results
        // on stdout.
        std::fprintf(stderr, "\rloaded %d events (%.1f s)", written, timer.elapsed() / 1000.0);
    }
    std::fprintf(stderr, "\n");
}

// Builds the body of a runQuery request. Both ends of the time range are inclusive, and integers
// travel as strings, as the REST format has them. The userId filter must stay first, because main
// picks it out by position for the account-wide page.
Json validationQuery(const std::string& account, const std::string& pass, qint64 startMs, qint64 endMs)
{
    const auto field = [](const char* path, const char* op, Json value) {
        return Json{{"fieldFilter", {{"field", {{"fieldPath", path}}}, {"op", op}, {"value", value}}}};
    };
    Json filters = Json::array();
    filters.push_back(field("userId", "EQUAL", {{"stringValue", account}}));
    filters.push_back(field("passId", "EQUAL", {{"stringValue", pass}}));
    filters.push_back(field("scanTime", "GREATER_THAN_OR_EQUAL", {{"integerValue", std::to_string(startMs)}}));
    filters.push_back(field("scanTime", "LESS_THAN_OR_EQUAL", {{"integerValue", std::to_string(endMs)}}));
    filters.push_back(field("isValid", "EQUAL", {{"booleanValue", true}}));
    Json from = Json::array();
    from.push_back({{"collectionId", "scan_events"}});
    return {
        {"structuredQuery", {{"from", from}, {"where", {{"compositeFilter", {{"op", "AND"}, {"filters", filters}}}}}}}};
}

// Sorts a copy and rounds to the nearest rank. For 2000 values p = 0.99 gives 0.99 * 1999 + 0.5 =
// 1979.51, so index 1979; p = 1.0 gives the last. At least one value is needed.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [events] [queries]\n", argv[0]);
        return 2;
    }
    const int events = argc > 2 ? std::atoi(argv[2]) : 1'000'000;
    const int queries = argc > 3 ? std::atoi(argv[3]) : 2000;
    const qint64 todayStartMs = 1'767'571'200'000; // 2026-01-05T00:00:00Z

    SandboxOptions options;
    options.dataDirectory = QString::fromLocal8Bit(argv[1]);
    // No password is checked in this run, as the tokens are minted directly, so the count has no
    // bearing on the timings.
    options.passwordIterations = 1000;
    // The clock is fixed at noon of the generated "today", so the run does not depend on the real
    // date.
    SandboxApp app(options, std::make_unique<SandboxClock>(todayStartMs + 12 * 3'600'000));

    auto count = app.documents().database().prepare("SELECT COUNT(*) FROM documents WHERE collection = 'scan_events'");
    count.step();
    // A folder that already holds enough events is used as it is, so later runs skip the long
    // load. A smaller set is deleted first, and the new one starts again at e0.
    if (count.columnInt(0) < events) {
        app.documents().database().exec("DELETE FROM documents WHERE collection = 'scan_events'");
        load(app, todayStartMs, events);
    }
    // Collects the table statistics that SQLite's planner uses to choose between indexes, so it
    // has to follow the load.
    app.documents().database().exec("ANALYZE");

    // Minted up front, outside the timed part, and kept at the account's own index.
    std::vector<QByteArray> tokens;
    for (int a = 0; a < kAccounts; ++a) {
        Account account;
        account.uid = QString::fromStdString(accountId(a));
        tokens.push_back(app.tokens().mintIdToken(account, QStringLiteral("password"), Json::object()).toLatin1());
    }

    // A seed other than the loader's, so the queries do not replay its sequence, but still the
    // same queries on each run.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> account(0, kAccounts - 1);
    std::uniform_int_distribution<int> pass(0, kPassesPerAccount - 1);
    std::vector<double> latencies;
    std::size_t hits = 0;
    for (int i = 0; i < queries; ++i) {
        const int a = account(random);
        // The request goes straight to the app's handler with no socket between, so the figures
        // leave out network time.
        HttpRequest request;
        request.method = "POST";
        request.rawPath = "/v1/projects/merovin-sandbox/databases/(default)/documents:runQuery";
        request.headers.set("Authorization", "Bearer " + tokens[static_cast<std::size_t>(a)]);
        request.headers.set("Content-Type", "application/json");
        request.body =
            toBytes(validationQuery(accountId(a), "pass-" + std::to_string(a) + "-" + std::to_string(pass(random)),
                                    todayStartMs, todayStartMs + kDayMs - 1));
        // Started once the body is built and stopped before the answer is parsed, so neither
        // counts. 2500000 ns is recorded as 2.5 ms.
        QElapsedTimer timer;
        timer.start();
        const HttpResponse response = QCoro::waitFor(app.handle(request));
        latencies.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (response.status != 200) {
            std::fprintf(stderr, "query failed: %s\n", response.body.constData());
            return 1;
        }
        // A runQuery answer can hold entries without a document, such as a bare read time when
        // nothing matched. The total shows whether the queries found data: about three hits per
        // query are expected with a million events.
        const Json results = response.jsonBody().value_or(Json::array());
        for (const Json& entry : results) {
            hits += entry.contains("document") ? 1 : 0;
        }
    }
    std::printf("scan_events: %d, queries: %d, documents returned: %zu\n", events, queries, hits);
    std::printf("validation query latency: median %.3f ms, p99 %.3f ms, max %.3f ms\n", percentile(latencies, 0.5),
                percentile(latencies, 0.99), percentile(latencies, 1.0));

    // For comparison: an account-wide page (newest 200 of one account), which the indexes narrow only to the
    // account.
    std::vector<double> pageLatencies;
    // i picks both the account and its token, so the count must not exceed kAccounts.
    for (int i = 0; i < 5; ++i) {
        // The empty pass and the zero range are fillers: the whole filter is replaced below by its
        // first part, the userId comparison.
        Json query = validationQuery(accountId(i), "", 0, 0);
        Json& structured = query["structuredQuery"];
        structured["where"] = structured["where"]["compositeFilter"]["filters"][0];
        structured["orderBy"] = Json::array({{{"field", {{"fieldPath", "scanTime"}}}, {"direction", "DESCENDING"}}});
        structured["limit"] = 200;
        HttpRequest request;
        request.method = "POST";
        request.rawPath = "/v1/projects/merovin-sandbox/databases/(default)/documents:runQuery";
        request.headers.set("Authorization", "Bearer " + tokens[static_cast<std::size_t>(i)]);
        request.body = toBytes(query);
        QElapsedTimer timer;
        timer.start();
        if (QCoro::waitFor(app.handle(request)).status != 200) {
            return 1;
        }
        pageLatencies.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    // With five values the index is 0.5 * 4 + 0.5 = 2.5, cut to 2, the middle one.
    std::printf("account-wide newest-200 page: median %.1f ms\n", percentile(pageLatencies, 0.5));
    return 0;
}
