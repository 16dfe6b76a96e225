/*
 * Checks what becomes of a task that nobody awaits: detach() hands its result to a continuation
 * while the context lives, and logs its error either way. A Completion is the gate the task waits
 * at, and complete() or fail() resumes the task before returning, so the results are checked right
 * after without an event loop. The log is a static list that a message handler fills and SetUp
 * clears for each test.
 */
#include "platform/async/completion.h"
#include "platform/async/detach.h"

#include <QObject>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace merovin {
namespace {

// Collects what is logged under the detached-task category while it lives.
class DetachedTaskLog {
public:
    // The handler that was in place is kept and put back on destruction. Until then messages of
    // other categories are swallowed, since handle() passes nothing on.
    DetachedTaskLog() { previous_ = qInstallMessageHandler(&DetachedTaskLog::handle); }
    ~DetachedTaskLog() { qInstallMessageHandler(previous_); }

    static QStringList& lines()
    {
        // Qt calls the handler as a plain function without an object, so the list has to be
        // static.
        static QStringList collected;
        return collected;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && qstrcmp(context.category, lcDetachedTask().categoryName()) == 0) {
            lines().append(message);
        }
    }

    QtMessageHandler previous_ = nullptr;
};

// An object whose coroutine touches it after waiting, guarded as the tree does it.
class Loader : public QObject {
    Q_OBJECT

public:
    // The gate is taken by value, yet the test completes it through its own copy: copies share one
    // state.
    explicit Loader(Completion<int> gate) : gate_(std::move(gate)) {}

    QCoro::Task<int> load()
    {
        // Taken before the wait, because `this` may be gone when the coroutine resumes. The check
        // after it returns without touching a member.
        const QPointer self(this);
        const int value = co_await gate_.wait();
        if (!self) {
            co_return 0;
        }
        loads += 1;
        co_return value + loads;
    }

    int loads = 0;

private:
    Completion<int> gate_;
};

class DetachTest : public ::testing::Test {
protected:
    void SetUp() override { DetachedTaskLog::lines().clear(); }

    DetachedTaskLog log_;
};

TEST_F(DetachTest, LogsTheErrorOfATaskNobodyAwaitsWithItsOwner)
{
    Completion<int> gate;
    Loader owner(gate);
    bool continued = false;
    detach(owner.load(), &owner, [&](int) { continued = true; });
    EXPECT_TRUE(DetachedTaskLog::lines().isEmpty());

    gate.fail(std::make_exception_ptr(std::runtime_error("cache step failed: disk I/O error")));
    ASSERT_EQ(DetachedTaskLog::lines().size(), 1);
    // The log line names the owner by its class, which Q_OBJECT makes available at run time.
    EXPECT_TRUE(DetachedTaskLog::lines().front().contains(QLatin1String("Loader")));
    EXPECT_TRUE(DetachedTaskLog::lines().front().contains(QLatin1String("cache step failed: disk I/O error")));
    EXPECT_FALSE(continued);
}

TEST_F(DetachTest, HandsTheResultOnWhileTheContextLives)
{
    Completion<int> gate;
    Loader owner(gate);
    int result = 0;
    detach(owner.load(), &owner, [&](int value) { result = value; });
    gate.complete(41);
    // The gate gives 41 and the first load adds 1.
    EXPECT_EQ(result, 42);
    EXPECT_EQ(owner.loads, 1);
    EXPECT_TRUE(DetachedTaskLog::lines().isEmpty());
}

TEST_F(DetachTest, ADestroyedContextStopsTheContinuationFromTouchingIt)
{
    Completion<int> gate;
    auto owner = std::make_unique<Loader>(gate);
    bool continued = false;
    Loader* raw = owner.get();
    detach(owner->load(), raw, [&, raw](int) {
        continued = true;
        raw->loads += 100; // would write into freed memory
    });
    // The task is still waiting at the gate when its owner goes. Completing the gate resumes it,
    // it returns 0, and the continuation must be skipped because it would use `raw`.
    owner.reset();
    gate.complete(1);
    EXPECT_FALSE(continued);
    EXPECT_TRUE(DetachedTaskLog::lines().isEmpty());
}

TEST_F(DetachTest, AnErrorAfterTheContextWentIsStillLogged)
{
    Completion<void> gate;
    auto context = std::make_unique<QObject>();
    // The gate comes in as a parameter, which the coroutine copies into its own frame, so it does
    // not depend on the context.
    auto failing = [](Completion<void> wait) -> QCoro::Task<> {
        co_await wait.wait();
        throw std::runtime_error("refused");
    };
    detach(failing(gate), context.get());
    context.reset();
    gate.complete();
    ASSERT_EQ(DetachedTaskLog::lines().size(), 1);
    EXPECT_TRUE(DetachedTaskLog::lines().front().contains(QLatin1String("refused")));
}

} // namespace
} // namespace merovin

#include "detach_test.moc"
