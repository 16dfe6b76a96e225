// The members page's reads on the benchmark business (sandbox_bench_seed: 100,000 members): the live first
// page of ten to its first rows, the next page to its rows, and a keystroke (with the search's 100 ms wait)
// to its hits. Usage: members_bench BASE_URL [rounds]   (start the sandbox on the seeded folder first)
#include "app/screens/members/member_searcher.h"
#include "app/screens/members/members_pager.h"
#include "app/screens/members/members_search.h"
#include "platform/async/clock.h"
#include "platform/firebase/auth/firebase_auth.h"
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

const QString kTemplate = QStringLiteral("bench-membership");

struct Figures {
    std::vector<double> ms;
    void print(const char* what)
    {
        std::sort(ms.begin(), ms.end());
        const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
        std::printf("%-22s median %7.1f ms   p95 %7.1f ms   (%zu rounds)\n", what, at(0.5), at(0.95), ms.size());
    }
};

// Runs the event loop until `done` or 60 s.
template <typename Done>
bool waitUntil(Done done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 60'000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return done();
}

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
    const char* const texts[] = {"member 1", "member 42", "member 777", "member 9999", "member 5"};
    for (int round = 0; round < rounds; ++round) {
        firestore::FirestoreSettings settings;
        settings.baseUrl = baseUrl;
        settings.pollIntervalMs = 3'600'000;
        settings.requestTimeoutMs = 300'000;
        firestore::Firestore db(settings, auth.idTokenProvider());
        MembersPager pager(&db);
        QElapsedTimer timer;
        timer.start();
        pager.listen(uid, {kTemplate});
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
        MemberSearcher searcher(client, membersSearchState(QString::fromLatin1(texts[round % 5]), {kTemplate}, uid),
                                Clock::instance(), [&](const search::SearchResponse&) { answered = true; });
        timer.restart();
        searcher.ask(QString::fromLatin1(texts[round % 5]));
        if (!waitUntil([&] { return answered; })) {
            std::fprintf(stderr, "no search answer\n");
            co_return 1;
        }
        keystroke.ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    first.print("first page (10 rows)");
    next.print("next page (10 rows)");
    keystroke.print("keystroke to hits");
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BASE_URL [rounds]\n", argv[0]);
        return 2;
    }
    const QString baseUrl = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    int code = 1;
    auto body = [&]() -> QCoro::Task<> {
        try {
            code = co_await run(baseUrl, rounds);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        }
        application.quit();
    };
    QTimer::singleShot(0, [&] { body(); });
    application.exec();
    return code;
}
