/*
 * Starts a ListenStream whose library folder is empty and checks that its targets are told to fall
 * back, with no retry left behind. The stream reports to a CountingSink for each target, so a
 * second notice or one of the wrong kind shows in the counts. The search runs on a worker, so the
 * test first lets the event loop run and only then moves the fake clock.
 */
#include "tests/support/event_pump.h"

#include "platform/async/fakes/fake_clock.h"
#include "platform/firebase/firestore/listen_library.h"
#include "platform/firebase/firestore/listen_stream.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::firestore;

namespace {

struct CountingSink : ListenTargetSink {
    int snapshots = 0;
    int failures = 0;
    int offline = 0;
    int unavailable = 0;
    void listenSnapshot(const ListenTargetState&) override { ++snapshots; }
    void listenFailed(const FirestoreError&) override { ++failures; }
    void listenOffline() override { ++offline; }
    void listenUnavailable() override { ++unavailable; }
};

} // namespace

TEST(ListenLibrary, WithoutTheLibraryEveryTargetFallsBackToPollingOnceAndNothingIsRetried)
{
    const QTemporaryDir empty;
    ListenLibrary library(empty.path());
    FakeClock clock;
    FirestoreSettings settings;
    settings.listenAddress = QStringLiteral("127.0.0.1:9");
    int tokensAsked = 0;
    ListenStream stream(
        settings,
        [&tokensAsked]() -> QCoro::Task<std::string> {
            ++tokensAsked;
            co_return std::string("token");
        },
        "projects/p/databases/(default)", clock, library);

    CountingSink first;
    CountingSink second;
    stream.addTarget(ListenTarget{{"projects/p/databases/(default)/documents/a/1"}, {}, std::nullopt}, &first);
    EXPECT_EQ(first.unavailable, 0); // told once the caller has returned, not from inside addTarget
    stream.addTarget(ListenTarget{{"projects/p/databases/(default)/documents/a/2"}, {}, std::nullopt}, &second);
    // The library is looked for on a worker.
    ASSERT_TRUE(QTest::qWaitFor([&stream] { return stream.isUnavailable(); }));
    // Lets notices that are still queued reach the sinks before they are counted.
    test::drainEvents();
    // Twice the longest retry delay, so a retry that had been scheduled would come due here.
    clock.advance(ListenStream::kMaxRetryMs * 2);

    EXPECT_EQ(first.unavailable, 1);
    EXPECT_EQ(second.unavailable, 1);
    // The counters start at 0 and only grow, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(first.offline + second.offline + first.failures + second.failures, 0);
    EXPECT_EQ(tokensAsked, 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_EQ(library.transport(), nullptr);
}
