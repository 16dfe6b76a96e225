/*
 * Checks that one program instance holds a name and that later starts find it and bring it to the
 * front. A lock file, a local socket and a waiting mutex are tested apart, the first two inside a
 * temporary runtime folder. The socket tests cover a live holder, a dead one that left its file,
 * and a stopped one that is silent but still alive. The last two look alike from outside but must
 * be handled differently: a dead holder is replaced, a silent one keeps its place.
 */
#include "app/services/single_instance/single_instance_facility.h"
#include "app/services/single_instance/single_instance_lock.h"
#include "app/services/single_instance/single_instance_mutex.h"
#include "platform/async/fakes/fake_clock.h"

#include "tests/support/run_task.h"
#include "tests/support/test_paths.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace merovin {
namespace {

using namespace std::chrono_literals;

// A runtime folder of the test's own, so that no running program is seen.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        previous_ = qgetenv("XDG_RUNTIME_DIR");
        // Limits the folder to its owner, as a runtime folder is expected to be.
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
    // The lock belongs to the object, not the process: a second object here is refused, while the
    // holder may ask again and gets the same answer. The file name drops the part up to the
    // backslash.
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

    // A refusal is not remembered. Once the holder is gone, the same later object asks again and
    // becomes the first instance.
    running.reset();
    // Nobody answers any more: the later start registers itself.
    EXPECT_TRUE(QCoro::waitFor(later->isFirstInstance()));
}

TEST_F(SingleInstanceTest, AStaleSocketLeftByAnEndedProcessIsReplaced)
{
    // A bound socket file nobody listens on any more, as a killed instance leaves it.
    const QByteArray path = runtime_.filePath(QStringLiteral("Test.Stale.socket")).toLocal8Bit();
    // bind creates the socket file, and closing the descriptor does not remove it. Since listen is
    // not called, a connection to it is refused, which marks it as left behind.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the struct was zeroed, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);

    auto next = createLocalSocketSingleInstance(QStringLiteral("Test.Stale"));
    EXPECT_TRUE(test::runTask(next->isFirstInstance()));
    auto later = createLocalSocketSingleInstance(QStringLiteral("Test.Stale"));
    EXPECT_FALSE(test::runTask(later->isFirstInstance()));
}

// A first instance that is stopped keeps its registration through a later start's test, and is
// reached again once it runs on.
TEST_F(SingleInstanceTest, AStoppedInstanceKeepsItsRegistration)
{
    // The holder must be a process of its own, because stopping it by signal in this process would
    // stop the test as well. It gets the same runtime folder, or it would register where the test
    // does not look.
    QProcess holder;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    holder.setProcessEnvironment(env);
    holder.start(QDir(test::binDirectory()).filePath(QStringLiteral("../tests/fixtures/single_instance_holder")),
                 {QStringLiteral("Test.Stopped")});
    ASSERT_TRUE(holder.waitForStarted(5000));
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    // Waits for the holder's own word that it has registered; a stop before that could leave no
    // socket to find.
    ASSERT_EQ(holder.readLine(), QByteArray("registered\n"));
    const QString socketFile = runtime_.filePath(QStringLiteral("Test.Stopped.socket"));
    ASSERT_TRUE(QFile::exists(socketFile));

    ASSERT_EQ(::kill(static_cast<pid_t>(holder.processId()), SIGSTOP), 0);
    {
        // A stopped process still has its listening socket, so a connection can be made but no
        // answer comes. Short waits of 200 ms keep the test quick.
        auto later = createLocalSocketSingleInstance(QStringLiteral("Test.Stopped"), {200ms, 200ms});
        EXPECT_FALSE(test::runTask(later->isFirstInstance()));
        EXPECT_EQ(test::runTask(later->focusRunningInstance()), QStringLiteral("the running instance did not answer"));
    }
    // Silence is not taken for death: the file must still be there, or the resumed holder could no
    // longer be reached.
    EXPECT_TRUE(QFile::exists(socketFile));
    ASSERT_EQ(::kill(static_cast<pid_t>(holder.processId()), SIGCONT), 0);

    auto afterRecovery = createLocalSocketSingleInstance(QStringLiteral("Test.Stopped"));
    EXPECT_FALSE(test::runTask(afterRecovery->isFirstInstance()));
    EXPECT_EQ(test::runTask(afterRecovery->focusRunningInstance()), std::nullopt);
    holder.kill();
    holder.waitForFinished(5000);
}

TEST_F(SingleInstanceTest, FocusWithoutARunningInstanceGivesItsReason)
{
    auto alone = createLocalSocketSingleInstance(QStringLiteral("Test.Nobody"));
    // Focusing without a holder ends with the same reason as a silent one, not with an exception
    // or an endless wait.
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
    // The task is kept in a variable so that the waiting coroutine stays alive while the clock is
    // moved.
    auto task = wait();
    EXPECT_EQ(tries, 1); // the first try is immediate
    clock.advance(9'999);
    EXPECT_FALSE(freed.has_value());
    clock.advance(1);
    ASSERT_TRUE(freed.has_value());
    EXPECT_FALSE(*freed);
    // One try at 0 and one every 250 ms up to 10,000 make 1 + 40 = 41. The wait gives up with
    // false at the last one, not a millisecond earlier.
    EXPECT_EQ(tries, 41);
}

} // namespace
} // namespace merovin
