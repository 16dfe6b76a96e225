// A benchmark, not a test: run with --gtest_also_run_disabled_tests --gtest_filter='*Benchmark*'
// (MEROVIN_BENCH_DOCS sets the number of cached scan events, default 1000000).
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/local_cache.h"
#include "tests/support/run_task.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::firestore;

// The DISABLED_ prefix keeps this out of a normal run. It times the fill, the first query and 200
// later ones and prints the figures without setting a limit on them; the one expectation is that
// answers come from the cache.
TEST(CacheQueryBenchmark, DISABLED_ValidationQueryFromTheCache)
{
    const int total = qEnvironmentVariableIsSet("MEROVIN_BENCH_DOCS")
                          ? qEnvironmentVariableIntValue("MEROVIN_BENCH_DOCS")
                          : 1'000'000;
    constexpr int kAccounts = 50;
    constexpr int kPassesPerAccount = 200;
    const int64_t dayStart = 1'766'016'000; // a UTC midnight
    QTemporaryDir folder;
    FirestoreSettings settings;
    settings.baseUrl = QStringLiteral("http://127.0.0.1:1"); // unreachable: the cache answers
    settings.cacheFolder = folder.path();
    // Documents are stored under full resource names built from the same settings.projectId the
    // client gets, so that its queries can find them.
    const std::string root = "projects/" + settings.projectId.toStdString() + "/databases/(default)/documents";

    QElapsedTimer timer;
    timer.start();
    {
        // The block closes this cache before the client below opens the same folder.
        LocalCache cache(folder.path());
        std::vector<Document> batch;
        for (int i = 0; i < total; ++i) {
            const int account = i % kAccounts;
            const int pass = (i / kAccounts) % kPassesPerAccount;
            // Each pass has a few scans today and the rest spread over the past weeks.
            const int round = i / (kAccounts * kPassesPerAccount);
            // With the default total, round runs from 0 to 99 for each pass: 25 scans fall today,
            // just after 01:00 UTC, and 75 lie 1 to 30 days back. For example, i = 12345 is
            // account 45, pass 46, round 1, so two days back.
            const int64_t when = round % 4 == 0 ? dayStart + 3600 + round : dayStart - 86400 * (1 + round % 30);
            batch.push_back(Document{root + "/scan_events/e" + std::to_string(i),
                                     Map{{"userId", "acct" + std::to_string(account)},
                                         {"passId", "pass" + std::to_string(account) + "-" + std::to_string(pass)},
                                         {"memberId", "m" + std::to_string(pass)},
                                         {"eventType", "scan"},
                                         {"scanTime", Timestamp{when, 0}},
                                         {"isValid", i % 3 != 0},
                                         {"locationId", "loc1"},
                                         {"templateId", "t1"}},
                                     std::nullopt, std::nullopt});
            // At the default total this runs 20 times, and the call after the loop gets an empty
            // batch.
            if (batch.size() == 50'000) {
                cache.storeDocuments(batch);
                batch.clear();
            }
        }
        cache.storeDocuments(batch);
    }
    std::printf("filled %d cached scan events in %lld ms\n", total, static_cast<long long>(timer.restart()));

    Firestore db(settings, [] { return []() -> QCoro::Task<std::string> { co_return std::string("token"); }(); });
    auto queryFor = [&](int account, int pass) {
        return db.collection("scan_events")
            .where("userId", "==", "acct" + std::to_string(account))
            .where("passId", "==", "pass" + std::to_string(account) + "-" + std::to_string(pass))
            .where("scanTime", ">=", Timestamp{dayStart, 0})
            .where("scanTime", "<", Timestamp{dayStart + 86400, 0})
            .where("isValid", "==", true);
    };
    const auto first = test::runTask(queryFor(0, 0).get(Source::cache));
    // restart() returns the elapsed time and starts over, so this figure includes building the
    // client. By default the query finds 16 documents: of the 25 scans today, 9 have an i
    // divisible by 3.
    std::printf("first cache query (loads the collection) %lld ms, %zu results\n",
                static_cast<long long>(timer.restart()), first.size());

    std::vector<double> samples;
    for (int run = 0; run < 200; ++run) {
        const int account = run % kAccounts;
        // 7 and 200 share no factor, so the 200 runs ask for 200 different pass numbers; run 30
        // asks for account 30, pass 10.
        const int pass = (run * 7) % kPassesPerAccount;
        QElapsedTimer one;
        one.start();
        const auto snapshot = test::runTask(queryFor(account, pass).get(Source::cache));
        samples.push_back(static_cast<double>(one.nsecsElapsed()) / 1e6);
        EXPECT_TRUE(snapshot.metadata.fromCache);
    }
    std::sort(samples.begin(), samples.end());
    // Of 200 sorted samples, index 100 gives the median and index 198, the second slowest, gives
    // p99.
    std::printf("validation query from the cache over %d documents: median %.2f ms, p99 %.2f ms\n", total,
                samples[samples.size() / 2], samples[samples.size() * 99 / 100]);
}
