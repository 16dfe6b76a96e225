// The members page's reads on the benchmark business (sandbox_bench_seed: 100,000 members): the live first
// page of ten to its first rows, the next page to its rows, and a keystroke (with the search's 100 ms wait)
// to its hits, also for a query every member matches; then the analytics report of the membership template for 7, 30 and 90 days through the
// program's service with the owner's API key as the program reads it, first asked (from the back end) and asked
// again (from the run's cache). Each figure is printed beside its target.
// Usage: members_bench BASE_URL [rounds]   (start the sandbox on the seeded folder first)
#include "app/config/auth_endpoints.h"
#include "app/providers/members/members_pager.h"
#include "app/screens/members/member_searcher.h"
#include "app/screens/members/members_search.h"
#include "app/services/analytics/analytics_report_cache.h"
#include "app/services/analytics/analytics_service.h"
#include "platform/async/clock.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/search/search_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace merovin;

namespace {

// The pager, both searches and the analytics all ask for this one template, so the seeded members
// must belong to it.
const QString kTemplate = QStringLiteral("bench-membership");

struct Figures {
    std::vector<double> ms;
    // Sorts the collected values in place, so their round order is lost after printing.
    void print(const char* what, const char* target = "")
    {
        std::sort(ms.begin(), ms.end());
        // The index is cut down, not rounded: with 20 rounds the median is entry 10, the eleventh
        // smallest, and p95 is entry 19, the largest. With the 5 rounds of the analytics they are
        // entries 2 and 4.
        const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
        std::printf("%-30s median %7.1f ms   p95 %7.1f ms   (%zu rounds)   %s\n", what, at(0.5), at(0.95), ms.size(),
                    target);
    }
};

// Runs the event loop until `done` or 60 s.
template <typename Done>
bool waitUntil(Done done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 60'000) {
        // Replies and timers are handled here while the calling coroutine stays on the stack. A
        // turn lasts about 5 ms at most, then the condition and the limit are looked at again.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    // Asked once more, so a condition met in the very last turn counts even though the time is up.
    return done();
}

// Returns 1 as soon as a step gets no answer, without printing figures for the rounds already
// done. The address is taken by value because the coroutine still needs it after its first
// suspension.
QCoro::Task<int> run(QString baseUrl, int rounds)
{
    auth::FirebaseAuth auth(auth::AuthSettings::forEmulator(baseUrl), nullptr);
    const auto user = co_await auth.signInWithEmailAndPassword("bench@demo.merovin.test", "bench-owner-pass");
    const QString uid = QString::fromStdString(user.uid);
    search::SearchSettings searchSettings;
    searchSettings.baseUrl = baseUrl;
    auto client = std::make_shared<search::SearchClient>(searchSettings, auth.idTokenProvider());

    Figures first;
    Figures next;
    Figures keystroke;
    Figures common;
    // Picked by round % 5, so both lists must keep five entries. With 20 rounds each text is
    // searched four times.
    const char* const texts[] = {"member 1", "member 42", "member 777", "member 9999", "member 5"};
    // One letter or a word every member has: every member matches.
    const char* const commonTexts[] = {"m", "e", "t", "me", "example"};
    for (int round = 0; round < rounds; ++round) {
        firestore::FirestoreSettings settings;
        settings.baseUrl = baseUrl;
        // One hour, far beyond the four waits of at most 60 s in a round, so a repeated poll does
        // not disturb the timed steps.
        settings.pollIntervalMs = 3'600'000;
        // Longer than the 60 s limit of waitUntil, so a slow answer ends as a missing page and not
        // as a request error.
        settings.requestTimeoutMs = 300'000;
        // A new connection and pager per round, so the first page is not served from what an
        // earlier round had loaded. The pager is declared after the connection it points to and is
        // destroyed before it.
        firestore::Firestore db(settings, auth.idTokenProvider());
        MembersPager pager(&db);
        QElapsedTimer timer;
        timer.start();
        pager.listen(uid, {kTemplate});
        // Waits for exactly ten rows, and for twenty after the next page, since the pager keeps
        // the first page when it adds the second.
        if (!waitUntil([&] { return pager.members().size() == 10; })) {
            std::fprintf(stderr, "no first page\n");
            co_return 1;
        }
        first.ms.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        pager.loadNextPage();
        if (!waitUntil([&] { return pager.members().size() == 20; })) {
            std::fprintf(stderr, "no next page\n");
            co_return 1;
        }
        next.ms.push_back(timer.nsecsElapsed() / 1e6);

        bool answered = false;
        // Built before the timer restarts, so only the time from ask to the callback is measured.
        MemberSearcher searcher(client, membersSearchState(QString::fromLatin1(texts[round % 5]), {kTemplate}, uid),
                                Clock::instance(), [&](const search::SearchResponse&) { answered = true; });
        timer.restart();
        searcher.ask(QString::fromLatin1(texts[round % 5]));
        if (!waitUntil([&] { return answered; })) {
            std::fprintf(stderr, "no search answer\n");
            co_return 1;
        }
        // Includes the search's own wait: a figure of 130 ms means about 30 ms for the search
        // itself.
        keystroke.ms.push_back(timer.nsecsElapsed() / 1e6);

        // Both searchers report through this flag. Left set, it would end the next wait at once
        // and record a time near zero.
        answered = false;
        MemberSearcher all(client, membersSearchState(QString::fromLatin1(commonTexts[round % 5]), {kTemplate}, uid),
                           Clock::instance(), [&](const search::SearchResponse&) { answered = true; });
        timer.restart();
        all.ask(QString::fromLatin1(commonTexts[round % 5]));
        if (!waitUntil([&] { return answered; })) {
            std::fprintf(stderr, "no search answer\n");
            co_return 1;
        }
        common.ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    first.print("first page (10 rows)");
    next.print("next page (10 rows)");
    keystroke.print("keystroke to hits", "(target: < 50 ms + the 100 ms wait)");
    common.print("one-letter keystroke to hits", "(all members match; target: < 50 ms + the 100 ms wait)");

    // Analytics as the program asks for it: the owner's API key from the owner's document.
    firestore::FirestoreSettings settings;
    settings.baseUrl = baseUrl;
    settings.requestTimeoutMs = 300'000;
    firestore::Firestore db(settings, auth.idTokenProvider());
    QCoro::Task<firestore::DocumentSnapshot> read = db.doc("users/" + user.uid).get();
    const firestore::DocumentSnapshot owner = co_await std::move(read);
    const firestore::Value* key = owner.data().find("apiKey");
    // A missing key and one that is not a string end the run alike, after the paging and search
    // figures have been printed.
    if (key == nullptr || !key->isString()) {
        std::fprintf(stderr, "the owner has no API key: the program cannot ask for analytics\n");
        co_return 1;
    }
    // Only the back end's address changes. It is set before the service makes its first request.
    AuthEndpoints endpoints = AuthEndpoints::current();
    endpoints.backendUrl = baseUrl;
    AuthEndpoints::setForTesting(endpoints);
    // Declared before the service, which keeps working with its address.
    AnalyticsReportCache cache;
    const AnalyticsService service(AuthedHttp::owner(QString::fromStdString(key->asString())), &cache);
    for (const LoyaltyRange range : {LoyaltyRange::d7, LoyaltyRange::d30, LoyaltyRange::d90}) {
        Figures asked;
        Figures again;
        // A quarter of the rounds but at least one: 20 gives 5, and 3 gives 0, raised to 1.
        for (int round = 0; round < std::max(1, rounds / 4); ++round) {
            // Without this, only the first round would reach the back end, and the later ones
            // would time the cache under the wrong heading.
            cache.clear();
            QElapsedTimer timer;
            timer.start();
            QCoro::Task<TemplateAnalytics> fetch = service.fetchTemplate(range, {kTemplate}, std::nullopt);
            co_await std::move(fetch);
            asked.ms.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            // The same arguments as the fetch above, so that the report just stored answers it.
            QCoro::Task<TemplateAnalytics> kept = service.fetchTemplate(range, {kTemplate}, std::nullopt);
            co_await std::move(kept);
            again.ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        const std::string name = "analytics " + loyaltyRangeKey(range).toStdString();
        asked.print((name + " asked").c_str(), "(target: < 300 ms)");
        again.print((name + " again").c_str(), "(from the run's cache)");
    }
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BASE_URL [rounds]\n", argv[0]);
        // Wrong usage ends with 2, a failed run with 1 and a complete one with 0.
        return 2;
    }
    const QString baseUrl = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    int code = 1;
    // Lives in main until exec returns, because the suspended coroutine still reads its captures
    // through this object.
    auto body = [&]() -> QCoro::Task<> {
        try {
            code = co_await run(baseUrl, rounds);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        }
        application.quit();
    };
    // Queued, so that run begins inside the event loop and the quit at its end takes effect.
    QTimer::singleShot(0, [&] { body(); });
    application.exec();
    return code;
}
