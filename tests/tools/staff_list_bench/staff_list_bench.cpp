// The staff list on the benchmark business (sandbox_bench_seed: 100,000 passes): from the start of the list's
// listener to its first list, each round on a fresh document store client, and beside it in the same round the
// reference, a read of the same account's passes by a top-level field. Each figure is printed beside its target.
// Usage: staff_list_bench BASE_URL [rounds]   (start the sandbox on the seeded folder first)
#include "app/services/staff_sessions/staff_list_stream.h"
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace merovin;

namespace {

// Samples of one measurement in milliseconds, one per completed round.
struct Figures {
    std::vector<double> ms;
    // Sorts the samples in place, so their round order is lost, and needs at least one of them.
    void print(const char* what, const char* target = "")
    {
        std::sort(ms.begin(), ms.end());
        // The index is rounded down and capped at the last sample. With 10 rounds the median is
        // index 5, the sixth smallest, and p95 is index 9, the slowest round.
        const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
        std::printf("%-36s median %7.1f ms   p95 %7.1f ms   (%zu rounds)   %s\n", what, at(0.5), at(0.95), ms.size(),
                    target);
    }
};

// Runs the event loop until `done` or 60 s.
template <typename Done>
bool waitUntil(Done done)
{
    // Spins a nested event loop, so signals are delivered while the calling coroutine stays where
    // it is.
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 60'000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    // Asked again, so a condition met in the last pass before the limit still counts as success.
    return done();
}

QCoro::Task<int> run(QString baseUrl, int rounds)
{
    auth::FirebaseAuth auth(auth::AuthSettings::forEmulator(baseUrl), nullptr);
    const auto user = co_await auth.signInWithEmailAndPassword("bench@demo.merovin.test", "bench-owner-pass");
    const QString uid = QString::fromStdString(user.uid);
    Figures listed;
    Figures reference;
    std::size_t staff = 0;
    for (int round = 0; round < rounds; ++round) {
        // The clients are built anew in each round, while the sign-in above is shared and stays
        // out of the figures.
        firestore::FirestoreSettings settings;
        settings.baseUrl = baseUrl;
        // An hour, far longer than the 60 s a round waits for its list.
        settings.pollIntervalMs = 3'600'000;
        settings.requestTimeoutMs = 300'000;
        firestore::Firestore db(settings, auth.idTokenProvider());
        StaffListStream stream(db, uid);
        bool done = false;
        // Connected before start(), so even a list delivered at once is seen.
        QObject::connect(&stream, &StaffListStream::listed, [&](const std::vector<EmployeeEntry>& entries) {
            staff = entries.size();
            done = true;
        });
        // A failure is only printed: the round goes on waiting until a list comes or the 60 s run
        // out.
        QObject::connect(&stream, &StaffListStream::failed,
                         [&](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); });
        QElapsedTimer timer;
        timer.start();
        stream.start();
        if (!waitUntil([&] { return done; })) {
            std::fprintf(stderr, "no staff list\n");
            co_return 1;
        }
        listed.ms.push_back(timer.nsecsElapsed() / 1e6);

        // A second client, so the reference does not run on the one the listener has already used.
        firestore::Firestore other(settings, auth.idTokenProvider());
        char member[32];
        // Steps through the members: 0, 7919, 5838 and so on. 7919 shares no factor with 10,000,
        // so no member repeats within 10,000 rounds.
        std::snprintf(member, sizeof member, "bench-member-%06d", round * 7919 % 10'000);
        timer.restart();
        QCoro::Task<firestore::QuerySnapshot> reading = other.collection("passes")
                                                            .where("userId", "==", uid.toStdString())
                                                            .where("memberId", "==", std::string(member))
                                                            .get();
        const firestore::QuerySnapshot passes = co_await std::move(reading);
        reference.ms.push_back(timer.nsecsElapsed() / 1e6);
        // A read that matches nothing would be no fair reference, so the run ends without printing
        // figures.
        if (passes.docs.empty()) {
            std::fprintf(stderr, "the reference read found no pass of %s\n", member);
            co_return 1;
        }
    }
    std::printf("the list shows %zu staff\n", staff);
    listed.print("listener start to the staff list", "(target: < 500 ms)");
    reference.print("reference: passes by a top-level field");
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
    // Text that is no number gives 0 and is raised to 1, which keeps print() from meeting an empty
    // list.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    // Stays 1 when run() throws, so the process reports failure.
    int code = 1;
    // The coroutine reaches its captures through this lambda object, which therefore has to live
    // until exec() returns.
    auto body = [&]() -> QCoro::Task<> {
        try {
            code = co_await run(baseUrl, rounds);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        }
        application.quit();
    };
    // Started from inside the event loop, because a quit() called before exec() would have no
    // effect and the program would hang.
    QTimer::singleShot(0, [&] { body(); });
    application.exec();
    return code;
}
