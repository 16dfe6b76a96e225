#include "app/services/single_instance/single_instance_facility.h"
#include "app/services/single_instance/single_instance_lock.h"
#include "app/services/single_instance/single_instance_mutex.h"
#include "platform/async/fakes/fake_clock.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace merovin {
namespace {

// A runtime folder of the test's own, so that no running program is seen.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        previous_ = qgetenv("XDG_RUNTIME_DIR");
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", previous_); }

    QTemporaryDir runtime_;
    QByteArray previous_;
};

TEST_F(SingleInstanceTest, LockIsHeldOnceAndRepeatsItsAnswer)
{
    os::SingleInstanceLock first("Local\\Test.SingleInstance");
    os::SingleInstanceLock second("Local\\Test.SingleInstance");
    EXPECT_EQ(first.acquire(), os::SingleInstanceVerdict::firstInstance);
    EXPECT_EQ(first.acquire(), os::SingleInstanceVerdict::firstInstance);
    EXPECT_EQ(second.acquire(), os::SingleInstanceVerdict::secondInstance);
    EXPECT_TRUE(QFile::exists(runtime_.filePath(QStringLiteral("Test.SingleInstance.lock"))));
}

TEST_F(SingleInstanceTest, LaterStartFindsTheRegisteredInstanceAndRaisesIt)
{
    auto running = createLocalSocketSingleInstance(QStringLiteral("Test.Instance"));
    int raised = 0;
    running->setFocusHandler([&] { ++raised; });
    EXPECT_TRUE(QCoro::waitFor(running->isFirstInstance()));
    EXPECT_TRUE(QCoro::waitFor(running->isFirstInstance())); // kept for the run

    auto later = createLocalSocketSingleInstance(QStringLiteral("Test.Instance"));
    EXPECT_FALSE(QCoro::waitFor(later->isFirstInstance()));
    EXPECT_EQ(QCoro::waitFor(later->focusRunningInstance()), std::nullopt);
    EXPECT_EQ(raised, 1);

    running.reset();
    // Nobody answers any more: the later start registers itself.
    EXPECT_TRUE(QCoro::waitFor(later->isFirstInstance()));
}

TEST_F(SingleInstanceTest, FocusWithoutARunningInstanceGivesItsReason)
{
    auto alone = createLocalSocketSingleInstance(QStringLiteral("Test.Nobody"));
    EXPECT_EQ(QCoro::waitFor(alone->focusRunningInstance()), QStringLiteral("the running instance did not answer"));
}

TEST(SingleInstanceMutexWait, TriesEveryQuarterSecondForTenSeconds)
{
    FakeClock clock;
    int tries = 0;
    SingleInstanceMutex held([&] {
        ++tries;
        return SingleInstanceVerdict::secondInstance;
    });
    std::optional<bool> freed;
    // The lambda outlives its coroutine, which reads the captures through it.
    auto wait = [&]() -> QCoro::Task<> { freed = co_await held.waitUntilFree(clock); };
    auto task = wait();
    EXPECT_EQ(tries, 1); // the first try is immediate
    clock.advance(9'999);
    EXPECT_FALSE(freed.has_value());
    clock.advance(1);
    ASSERT_TRUE(freed.has_value());
    EXPECT_FALSE(*freed);
    EXPECT_EQ(tries, 41);
}

} // namespace
} // namespace merovin
