// A benchmark, not a test: the reads an idle signed-in desk costs per hour on the demo business, and the time
// from another desk's write to the snapshot here, for a listener on the Listen stream and for one that polls.
// Starts its own sandbox with the demo seed. Usage: sandbox_listen_bench [idle seconds (default 30)] [writes (5)]
#include "platform/firebase/auth/firebase_auth.h"
#include "platform/firebase/firestore/collection_reference.h"
#include "platform/firebase/firestore/document_reference.h"
#include "platform/firebase/firestore/firestore.h"
#include "platform/firebase/firestore/query.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace merovin;
using namespace merovin::firestore;

namespace {

// Runs a task to its end from plain code: a wrapper coroutine stores the result or the exception
// in locals while qWaitFor keeps the event loop turning, which network replies need to arrive. The
// optional spares T a default constructor.
template <typename T>
T await(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr error;
    auto run = [&]() -> QCoro::Task<> {
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
    };
    // The returned task object has to outlive the wait, since the coroutine fills the locals above
    // through references.
    auto running = run();
    if (!QTest::qWaitFor([&] { return value.has_value() || error; }, 60000)) {
        throw std::runtime_error("no answer within a minute");
    }
    // Rethrown here, outside the coroutine, so the caller gets the original exception rather than
    // a timeout.
    if (error) {
        std::rethrow_exception(error);
    }
    return *std::move(value);
}

// An optional cannot hold void, so the task is wrapped in one that yields true and then takes the
// same path as the others.
void awaitVoid(QCoro::Task<> task)
{
    auto wrapped = [&]() -> QCoro::Task<bool> {
        co_await std::move(task);
        co_return true;
    };
    await(wrapped());
}

struct Figures {
    std::vector<qint64> latenciesMs;
};

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper middle
// value: 10, 20, 30, 40 gives 30. With no values the result is -1, which the report prints for a
// client that saw no write.
qint64 median(std::vector<qint64> values)
{
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // atoi gives 0 for text that is not a number, so the lower bounds turn "abc" into 5 seconds
    // here and 1 write below.
    const int idleSeconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 30;
    const int writes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    // Declared before the process so that it is destroyed after it: on an early return the
    // QProcess destructor ends the sandbox before its data folder is deleted.
    QTemporaryDir data;
    QProcess sandbox;
    const QString binDir = QCoreApplication::applicationDirPath();
    const QString seed = QStringLiteral(MEROVIN_SOURCE_DIR "/tools/sandbox/seed/demo_business.json");
    sandbox.start(binDir + QStringLiteral("/sandbox"),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data.path(),
                   QStringLiteral("--seed"), seed});
    // As long as it takes: the wait ends with the address lines or with the process.
    QByteArray output;
    while (output.count('\n') < 2 && sandbox.waitForReadyRead(-1)) {
        output += sandbox.readAllStandardOutput();
    }
    // Picks up what was still buffered when the loop ended, also when it ended because the process
    // exited.
    output += sandbox.readAllStandardOutput();
    if (output.count('\n') < 2) {
        std::fprintf(stderr, "the sandbox did not start\n");
        return 1;
    }
    const QList<QByteArray> lines = output.split('\n');
    const QString baseUrl = QString::fromUtf8(lines[0]).trimmed();
    // The address starts at the eighth character of the second line; the seven before it are
    // dropped.
    const QString listenAddress = QString::fromUtf8(lines[1]).trimmed().mid(7);
    // The data folder starts out empty, so this file comes from the sandbox and can be read only
    // once the process has come up.
    QFile keyFile(data.path() + QStringLiteral("/admin.key"));
    keyFile.open(QIODevice::ReadOnly);
    const QByteArray adminKey = keyFile.readAll().trimmed();

    HttpClient http;
    // Fetches the read counters, grouped by uid and then by "rest" and "listen". An answer that is
    // not JSON becomes an empty object, so later lookups fall back to zero.
    auto readCounts = [&](bool clear) {
        const HttpHeaders headers{{"X-Sandbox-Admin-Key", adminKey}};
        const Json body = {{"clear", clear}};
        const HttpResponse answer =
            await(http.postJson(QUrl(baseUrl + QStringLiteral("/sandbox/v1/readCounts")), body, headers));
        return parseJson(answer.body).value_or(Json::object());
    };

    auth::FirebaseAuth auth(auth::AuthSettings::forEmulator(baseUrl), nullptr);
    // The uid serves twice: as the filter of the templates query and as the key of this account's
    // counters.
    const std::string uid = await(auth.signInWithEmailAndPassword("owner@demo.merovin.test", "demo-owner-pass")).uid;
    // Builds an independent client per role. The listen address decides how its listeners work:
    // with an empty one the client polls at pollMs.
    auto client = [&](const QString& listen, qint64 pollMs) {
        FirestoreSettings settings;
        settings.baseUrl = baseUrl;
        settings.listenAddress = listen;
        settings.pollIntervalMs = pollMs;
        return std::make_unique<Firestore>(settings, auth.idTokenProvider());
    };
    // The writer is a third client, so neither listener can learn of a write from its own client.
    auto streaming = client(listenAddress, 10000);
    auto polling = client(QString(), 10000);
    auto writer = client(QString(), 10000);

    // Cleared before the listeners are added, so the idle figures start with their first reads and
    // leave out anything earlier.
    readCounts(true);
    // The main screen's live list: the account's templates, newest first.
    auto templates = [&](Firestore& db) {
        return db.collection("templates").where("userId", "==", uid).orderBy("created", true);
    };
    std::optional<QuerySnapshot> lastStreamed;
    std::optional<QuerySnapshot> lastPolled;
    // Arrival times are taken as each snapshot comes, not when the waiting loop next looks.
    QElapsedTimer clock;
    clock.start();
    qint64 streamedAt = 0;
    qint64 polledAt = 0;
    // Snapshot and arrival time are set together in one handler, so the time read later belongs to
    // the snapshot being examined.
    auto onStreamed = templates(*streaming).addSnapshotListener([&](const QuerySnapshot& s) {
        lastStreamed = s;
        streamedAt = clock.elapsed();
    });
    auto onPolled = templates(*polling).addSnapshotListener([&](const QuerySnapshot& s) {
        lastPolled = s;
        polledAt = clock.elapsed();
    });
    if (!QTest::qWaitFor([&] { return lastStreamed && lastPolled; }, 10000)) {
        std::fprintf(stderr, "no first snapshots\n");
        return 1;
    }
    std::printf("templates: %zu documents\n", lastStreamed->size());

    QElapsedTimer idle;
    idle.start();
    QTest::qWait(idleSeconds * 1000);
    // Fetching also clears, so the write phase starts from zero. The elapsed time is taken
    // afterwards: 30 s is 30000 / 3600000, or 1/120 hour, so 4 reads count as 480 per hour.
    const Json idleCounts = readCounts(true);
    const double hours = static_cast<double>(idle.elapsed()) / 3600000.0;
    const Json mine = idleCounts.value(uid, Json::object());
    const auto restReads = mine.value("rest", std::int64_t(0));
    const auto listenReads = mine.value("listen", std::int64_t(0));
    // The polling rate covers all its reads, while the Listen rate leaves out the first snapshot,
    // a cost paid once. With 12 templates and 14 Listen reads in 30 s, 2 reads remain, or 240 per
    // hour. The max keeps the rate from going below zero.
    std::printf(
        "idle %d s, first reads included: polling %lld reads (%.0f per hour), Listen %lld reads (%.0f per hour "
        "after the first %zu)\n",
        idleSeconds, static_cast<long long>(restReads), static_cast<double>(restReads) / hours,
        static_cast<long long>(listenReads),
        static_cast<double>(std::max<std::int64_t>(0, listenReads - static_cast<std::int64_t>(lastStreamed->size()))) /
            hours,
        lastStreamed->size());

    // Needs at least one template in the seed. The id is kept as its own string because
    // lastStreamed is replaced with each new snapshot.
    const std::string target = lastStreamed->docs.front().id();
    Figures streamed;
    Figures polled;
    for (int i = 1; i <= writes; ++i) {
        // At a random point of the poll interval, as another desk's writes come.
        const qint64 pause = QRandomGenerator::global()->bounded(10000);
        // The pause is 0 to 9999 ms, matching the 10000 ms poll interval; a fixed pause could meet
        // the same phase of the poll each time and skew its latency. qWait lets the listeners go
        // on receiving.
        QTest::qWait(static_cast<int>(pause));
        // Read before the write is sent, so the latency includes the write's own round trip. It is
        // the handlers' clock: written at 42000 and seen at 42180 gives 180 ms.
        const qint64 writtenAt = clock.elapsed();
        awaitVoid(writer->collection("templates").doc(target).update(Map{{"benchTick", i}}));
        // Looks for this round's number in the target document. Since i differs from round to
        // round, a snapshot left from an earlier write does not match.
        auto sees = [&](const std::optional<QuerySnapshot>& s) {
            if (!s) {
                return false;
            }
            for (const auto& d : s->docs) {
                if (d.id() == target && d.get("benchTick") && *d.get("benchTick") == Value(i)) {
                    return true;
                }
            }
            return false;
        };
        bool streamedSeen = false;
        bool polledSeen = false;
        // The condition runs many times, so the two flags make each client record one latency per
        // write. A snapshot that came while the write was still being awaited is found at the
        // first check.
        const bool seen = QTest::qWaitFor(
            [&] {
                if (!streamedSeen && sees(lastStreamed)) {
                    streamedSeen = true;
                    streamed.latenciesMs.push_back(streamedAt - writtenAt);
                }
                if (!polledSeen && sees(lastPolled)) {
                    polledSeen = true;
                    polled.latenciesMs.push_back(polledAt - writtenAt);
                }
                return streamedSeen && polledSeen;
            },
            15000);
        // A client that missed the write adds no latency, so median and maximum cover the writes
        // it did see. The run goes on with the next one.
        if (!seen) {
            std::fprintf(stderr, "write %d not seen by both clients within 15 s\n", i);
        }
    }
    // Covers everything since the idle counters were cleared, including the reads made during the
    // random pauses.
    const Json writeCounts = readCounts(true).value(uid, Json::object());
    // max_element on an empty list returns its end, which must not be dereferenced, hence the -1
    // that median also gives.
    std::printf(
        "write to snapshot over %d writes: Listen median %lld ms, max %lld ms; polling median %lld ms, max "
        "%lld ms\n",
        writes, static_cast<long long>(median(streamed.latenciesMs)),
        static_cast<long long>(streamed.latenciesMs.empty()
                                   ? -1
                                   : *std::max_element(streamed.latenciesMs.begin(), streamed.latenciesMs.end())),
        static_cast<long long>(median(polled.latenciesMs)),
        static_cast<long long>(
            polled.latenciesMs.empty() ? -1 : *std::max_element(polled.latenciesMs.begin(), polled.latenciesMs.end())));
    std::printf("reads during the writes: polling %lld, Listen %lld\n",
                static_cast<long long>(writeCounts.value("rest", std::int64_t(0))),
                static_cast<long long>(writeCounts.value("listen", std::int64_t(0))));
    // The listeners go before the sandbox does, so neither is left talking to a server that is
    // shutting down.
    onStreamed.remove();
    onPolled.remove();
    sandbox.terminate();
    sandbox.waitForFinished(5000);
    return 0;
}
