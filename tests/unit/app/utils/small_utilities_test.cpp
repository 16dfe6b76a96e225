/*
 * Covers several small helpers: a loader that merges overlapping calls, error texts for users,
 * isolation of numbers in right-to-left layouts, decoding of response bodies and the stored device
 * id. The loader tests run without an event loop: coroutines halt at a Gate or a Completion, and
 * the test resumes them by hand, so every count can be checked between two steps. The device id
 * tests swap in a memory store through static setters, which their fixture undoes afterwards.
 */
#include "app/services/mobile/device_id_service.h"
#include "app/utils/bidi_text.h"
#include "app/utils/friendly_error.h"
#include "app/utils/http_text.h"
#include "app/utils/queued_loader.h"
#include "platform/async/completion.h"
#include "platform/firebase/firestore/firestore_error.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences_store.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <coroutine>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace merovin {
namespace {

// A load that stays open until the test releases it.
struct Gate {
    // Handles only, not ownership: the coroutine frames belong to their tasks and must still exist
    // when the gate is released.
    std::vector<std::coroutine_handle<>> waiting;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { waiting.push_back(handle); }
    void await_resume() const noexcept {}
    void releaseAll()
    {
        // Taken out before resuming, because a resumed coroutine can start the next run, which
        // suspends here again. Looping over the member would then break its iterators, and the new
        // run would be released in the same call.
        auto handles = std::move(waiting);
        waiting.clear();
        for (auto h : handles) {
            h.resume();
        }
    }
};

// Each co_await makes its own short-lived awaiter, while the handles gather in the one Gate, which
// has to outlive every suspended coroutine.
struct Gated {
    Gate* gate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { gate->waiting.push_back(handle); }
    void await_resume() const noexcept {}
};

// Turns the end of a task into values a test can read. The count rises after success and failure
// alike, so the error text tells the two apart. The task is moved into the coroutine's frame, but
// the pointers must stay valid until it ends. QCoro tasks start at once, so the tests may drop the
// returned one.
QCoro::Task<> track(QCoro::Task<> task, int* done, std::string* error)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        *error = e.what();
    }
    ++*done;
}

TEST(QueuedLoader, CallsDuringARunFoldIntoOneFollowUp)
{
    Gate gate;
    int runs = 0;
    QueuedLoader loader([&]() -> QCoro::Task<> {
        ++runs;
        co_await Gated{&gate};
    });
    int done = 0;
    std::string error;
    track(loader.call(), &done, &error);
    // The run has started inside call() itself, before any release.
    EXPECT_EQ(runs, 1);
    track(loader.call(), &done, &error);
    track(loader.call(), &done, &error);
    track(loader.call(), &done, &error);
    // The first run ends and the three waiting calls share one follow-up, so runs is 2 and not 4.
    // No caller is done yet, not even the first: all four finish when the queue has drained.
    gate.releaseAll();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(done, 0);
    gate.releaseAll();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(done, 4);
    EXPECT_FALSE(loader.isRunning());

    track(loader.call(), &done, &error); // a call after the drain starts a new one at once
    EXPECT_EQ(runs, 3);
    gate.releaseAll();
    EXPECT_EQ(done, 5);
}

TEST(QueuedLoader, AFailingRunReachesEveryCaller)
{
    Gate gate;
    QueuedLoader loader([&]() -> QCoro::Task<> {
        co_await Gated{&gate};
        throw std::runtime_error("load failed");
    });
    int done = 0;
    std::string first;
    std::string second;
    track(loader.call(), &done, &first);
    track(loader.call(), &done, &second);
    // One release is enough for both callers. A follow-up run would now be suspended at the gate
    // and the loader would still be running.
    gate.releaseAll();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(first, "load failed");
    EXPECT_EQ(second, "load failed");
    EXPECT_FALSE(loader.isRunning());
}

// The runs are the loader's own: a loader that goes ends the running one at once and tells its callers.
TEST(QueuedLoader, ALoaderThatGoesEndsItsRunAndTellsEveryCaller)
{
    // Declared before the loader, so it outlives the run that waits on it.
    Completion<void> held;
    bool finished = false;
    auto loader = std::make_unique<QueuedLoader>([&]() -> QCoro::Task<> {
        co_await held.wait();
        finished = true;
    });
    int done = 0;
    std::string error;
    track(loader->call(), &done, &error);
    track(loader->call(), &done, &error);
    // Both callers must have their error by the time the destructor returns, since nothing runs
    // between this line and the checks.
    loader.reset();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(error, AwaitedWorkCancelled().what());
    // The run was ended while it waited here, so completing the wait must not resume its body.
    held.complete();
    EXPECT_FALSE(finished);
}

TEST(FriendlyErrorMessage, StripsTheExceptionPrefix)
{
    EXPECT_EQ(friendlyErrorMessage(QStringLiteral("Exception: Card declined")), QStringLiteral("Card declined"));
    // With no message behind it the prefix is not removed, so the user sees "Exception:" instead
    // of an empty text.
    EXPECT_EQ(friendlyErrorMessage(QStringLiteral("Exception: ")), QStringLiteral("Exception:"));
    EXPECT_EQ(friendlyErrorMessage(QStringLiteral("  plain  ")), QStringLiteral("plain"));
    EXPECT_EQ(friendlyErrorMessage(QString()), QString());
    // Inside a UserText every occurrence goes, not just the leading one.
    EXPECT_EQ(friendlyErrorMessage(Error({"x", "y"}, UserText{"Exception: nested Exception: twice"})),
              QStringLiteral("nested twice"));
}

TEST(FriendlyErrorMessage, CloudUnavailabilityIsTheNetworkText)
{
    const QString network = QStringLiteral("Network error. Check your connection and try again.");
    // The code decides and the message is ignored. An exception pointer to the same error has to
    // give the same text.
    EXPECT_EQ(friendlyErrorMessage(firestore::FirestoreError("unavailable", "whatever")), network);
    EXPECT_EQ(friendlyErrorMessage(firestore::FirestoreError("deadline-exceeded", "slow")), network);
    EXPECT_NE(friendlyErrorMessage(firestore::FirestoreError("permission-denied", "no")), network);
    EXPECT_EQ(friendlyErrorMessage(std::make_exception_ptr(firestore::FirestoreError("unavailable", "x"))), network);
}

TEST(NumberReadingLtr, WrapsNumericTextsInRightToLeftLayouts)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it, which keeps the plus in front of
    // the digits in a right-to-left line.
    const QString isolate = QString(QChar(0x2066)) + QStringLiteral("+385 91 234") + QChar(0x2069);
    EXPECT_EQ(numberReadingLtr(Qt::RightToLeft, QStringLiteral("+385 91 234")), isolate);
    EXPECT_EQ(numberReadingLtr(Qt::RightToLeft, QStringLiteral("-12.5%")),
              QString(QChar(0x2066)) + QStringLiteral("-12.5%") + QChar(0x2069));
    // Letters make it ordinary text, which keeps the layout's direction. "--" has no digit to
    // protect.
    EXPECT_EQ(numberReadingLtr(Qt::RightToLeft, QStringLiteral("3 days")), QStringLiteral("3 days"));
    EXPECT_EQ(numberReadingLtr(Qt::RightToLeft, QStringLiteral("--")), QStringLiteral("--"));
    EXPECT_EQ(numberReadingLtr(Qt::LeftToRight, QStringLiteral("+385 91 234")), QStringLiteral("+385 91 234"));
}

TEST(Utf8Body, ReplacesMalformedBytes)
{
    // The byte 0xff cannot occur in UTF-8, so it alone is replaced. The space behind it also ends
    // the hex escape, which would otherwise take in the "e".
    EXPECT_EQ(utf8Body(QByteArray("ok \xff end")), QStringLiteral("ok \uFFFD end"));
}

class DeviceId : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done on both sides of a test, so an id remembered by the service cannot pass from one
        // store to the next.
        DeviceIdService::resetForTesting();
        preferences_ = std::make_shared<MemoryPreferences>();
        PreferencesStore::setInstance(preferences_);
    }
    void TearDown() override
    {
        PreferencesStore::setInstance(nullptr);
        DeviceIdService::resetForTesting();
    }
    std::shared_ptr<MemoryPreferences> preferences_;
};

TEST_F(DeviceId, ConcurrentFirstCallsShareOneCreatedId)
{
    // Both calls are made before either result is awaited, so the second cannot rely on the first
    // having been collected.
    auto first = DeviceIdService::getDeviceId();
    auto second = DeviceIdService::getDeviceId();
    const QString a = QCoro::waitFor(first);
    const QString b = QCoro::waitFor(second);
    EXPECT_EQ(a, b);
    // The form of a version 4 UUID in lower case: the third group starts with 4, the fourth with
    // 8, 9, a or b.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
            .match(a)
            .hasMatch())
        << a.toStdString();
    EXPECT_EQ(preferences_->getString(DeviceIdService::kPreferenceKey), a);
}

TEST_F(DeviceId, EmptyStoredIdIsReplacedAndStoredIdIsKept)
{
    preferences_->setNow(DeviceIdService::kPreferenceKey, QString());
    const QString created = QCoro::waitFor(DeviceIdService::getDeviceId());
    EXPECT_FALSE(created.isEmpty());
    // Forgets the id held in memory, so the next call has to find it in the store. Without this
    // the test would not show that the id was saved.
    DeviceIdService::resetForTesting();
    EXPECT_EQ(QCoro::waitFor(DeviceIdService::getDeviceId()), created);
}

} // namespace
} // namespace merovin
