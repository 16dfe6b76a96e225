#include "platform/async/callback_awaitable.h"
#include "platform/async/completion.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/async/task_scope.h"
#include "platform/async/with_timeout.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>

namespace merovin {
namespace {

// Collects what is logged under the detached-task category while it lives.
class TaskLog {
public:
    TaskLog()
    {
        lines().clear();
        previous_ = qInstallMessageHandler(&TaskLog::handle);
    }
    ~TaskLog() { qInstallMessageHandler(previous_); }

    static QStringList& lines()
    {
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

// How a task of the owner ended; kept outside the owner, which may be gone.
struct Trace {
    bool reachedEnd = false;
    bool cancelled = false;
    bool thenRan = false;
    int touches = 0;
};

// An owner whose tasks touch it after each wait, with no guard of their own.
class Owner : public QObject {
    Q_OBJECT

public:
    explicit Owner(Trace& trace) : trace_(trace) {}

    // Awaits `wait`, then touches the owner; a cancellation is noted and passed on.
    void startWaiting(std::function<QCoro::Task<>()> wait)
    {
        scope_.start([this, wait] { return waitThenTouch(wait); }, [this] { trace_.thenRan = true; });
    }

    int touches = 0;

private:
    QCoro::Task<> waitThenTouch(std::function<QCoro::Task<>()> wait)
    {
        Trace& trace = trace_;
        try {
            co_await wait();
        } catch (const TaskCancelled&) {
            trace.cancelled = true;
            throw;
        }
        touches += 1;
        trace.touches = touches;
        trace.reachedEnd = true;
    }

    Trace& trace_;
    TaskScope scope_{this};
};

// Each wait a task can be suspended in ends at once when its owner goes, and nothing of the owner runs after.
TEST(TaskScopeTest, EveryWaitEndsAtOnceWhenTheOwnerGoes)
{
    FakeClock clock;
    Completion<void> gate;
    std::function<void(int)> report;
    struct Case {
        const char* name;
        std::function<QCoro::Task<>()> wait;
        std::function<void()> finish; // what would have ended the wait
    };
    const Case cases[] = {
        {"completion", [&] { return gate.wait(); }, [&] { gate.complete(); }},
        {"callback",
         [&]() -> QCoro::Task<> {
             CallbackAwaitable<int> reply([&](std::function<void(int)> done) { report = std::move(done); });
             co_await reply;
         },
         [&] { report(1); }},
        {"clock sleep", [&] { return clock.sleep(60'000); }, [&] { clock.advance(60'000); }},
        {"time limit", [&] { return withTimeout(gate.wait(), 60'000, clock); }, [&] { clock.advance(60'000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gate = Completion<void>();
        Trace trace;
        auto owner = std::make_unique<Owner>(trace);
        owner->startWaiting(c.wait);
        EXPECT_FALSE(trace.cancelled);
        owner.reset();
        EXPECT_TRUE(trace.cancelled);
        c.finish(); // a late outcome finds nobody waiting
        EXPECT_EQ(clock.pendingTimers(), 0);
        EXPECT_FALSE(trace.reachedEnd);
        EXPECT_FALSE(trace.thenRan);
    }
}

TEST(TaskScopeTest, ATaskEndingNormallyRunsItsFollowUp)
{
    Trace trace;
    Completion<void> gate;
    Owner owner(trace);
    owner.startWaiting([&] { return gate.wait(); });
    gate.complete();
    EXPECT_TRUE(trace.reachedEnd);
    EXPECT_TRUE(trace.thenRan);
    EXPECT_EQ(owner.touches, 1);
}

// Work a chain starts after it was resumed by an outcome from outside still belongs to its scope, and the
// scope that was current before comes back.
TEST(TaskScopeTest, AResumedChainStaysInItsScope)
{
    Completion<void> first;
    Completion<void> second;
    auto scope = std::make_unique<TaskScope>(QStringLiteral("Page"));
    bool cancelled = false;
    bool sameScope = false;
    const ScopeLink outside = ScopeLink::current();
    auto chain = [&]() -> QCoro::Task<> {
        const ScopeLink mine = ScopeLink::current();
        co_await first.wait();
        sameScope = ScopeLink::current() == mine && !mine.isEmpty();
        try {
            co_await second.wait();
        } catch (const TaskCancelled&) {
            cancelled = true;
            throw;
        }
    };
    scope->start(chain);
    EXPECT_EQ(ScopeLink::current(), outside);
    first.complete(); // resumed from code in no scope
    EXPECT_TRUE(sameScope);
    EXPECT_EQ(ScopeLink::current(), outside);
    scope->cancel();
    EXPECT_TRUE(cancelled);
}

// A chain that swallows its cancellation cannot go on waiting: its next await throws at once.
TEST(TaskScopeTest, AnAwaitAfterTheCancellationThrowsAtOnce)
{
    FakeClock clock;
    Completion<void> gate;
    TaskScope scope(QStringLiteral("Page"));
    int cancellations = 0;
    bool reachedEnd = false;
    auto chain = [&]() -> QCoro::Task<> {
        try {
            co_await gate.wait();
        } catch (...) {
            cancellations += 1; // swallowed
        }
        try {
            co_await clock.sleep(10);
        } catch (const TaskCancelled&) {
            cancellations += 1;
            throw;
        }
        reachedEnd = true;
    };
    scope.start(chain);
    scope.cancel();
    EXPECT_EQ(cancellations, 2);
    EXPECT_FALSE(reachedEnd);
    EXPECT_EQ(clock.pendingTimers(), 0);

    bool started = false;
    scope.start([&]() -> QCoro::Task<> {
        started = true;
        co_return;
    });
    EXPECT_FALSE(started); // nothing starts in a cancelled scope
}

// A catch of errors lets the task's own cancellation pass, and meets the cancellation of work in another scope
// as an error of its own.
TEST(TaskScopeTest, ACatchOfErrorsPassesOnItsOwnCancellationOnly)
{
    auto other = std::make_unique<TaskScope>(QStringLiteral("Other"));
    TaskScope mine(QStringLiteral("Page"));
    Completion<void> gate;
    std::string handled;
    bool caught = false;
    bool reachedEnd = false;
    auto chain = [&]() -> QCoro::Task<> {
        try {
            QCoro::Task<> work = other->run([&] { return gate.wait(); });
            co_await std::move(work);
        } catch (const std::exception& error) {
            if (isCancellation(std::current_exception())) {
                handled = error.what();
            }
        }
        try {
            co_await gate.wait();
        } catch (const std::exception&) {
            caught = true;
        }
        reachedEnd = true;
    };
    mine.start(chain);
    other.reset();
    EXPECT_EQ(handled, AwaitedWorkCancelled().what());
    mine.cancel();
    EXPECT_FALSE(caught);
    EXPECT_FALSE(reachedEnd);
}

// The task may delete its owner (and so the scope) before its first suspension, as a sign-out that leaves the
// page does: the scope was read before the task ran, and its follow-up does not run.
TEST(TaskScopeTest, ATaskMayDeleteItsOwnerBeforeItFirstWaits)
{
    Trace trace;
    auto* owner = new Owner(trace);
    Completion<void> gate;
    owner->startWaiting([&]() -> QCoro::Task<> {
        delete owner;
        co_await gate.wait();
    });
    EXPECT_TRUE(trace.cancelled);
    EXPECT_FALSE(trace.thenRan);
}

// run(): an owner awaits work of the application scope; when it goes only its wait ends, the work finishes.
TEST(TaskScopeTest, WorkRunInTheApplicationScopeOutlivesTheOwnerAwaitingIt)
{
    Completion<int> write;
    int written = 0;
    auto save = [&]() -> QCoro::Task<int> {
        written = co_await write.wait();
        co_return written;
    };
    Trace trace;
    auto owner = std::make_unique<Owner>(trace);
    owner->startWaiting([&]() -> QCoro::Task<> {
        QCoro::Task<int> saving = TaskScope::application().run(save);
        co_await std::move(saving);
    });
    owner.reset();
    EXPECT_TRUE(trace.cancelled);
    write.complete(7);
    EXPECT_EQ(written, 7);
    EXPECT_FALSE(trace.thenRan);
}

TEST(TaskScopeTest, EveryWaiterOfACompletionGetsTheWholeValue)
{
    Completion<QString> answer;
    QStringList got;
    auto waiter = [&]() -> QCoro::Task<> {
        const QString value = co_await answer.wait();
        got << value;
    };
    QCoro::Task<> first = waiter();
    QCoro::Task<> second = waiter();
    answer.complete(QStringLiteral("kept"));
    QCoro::Task<> late = waiter();
    EXPECT_EQ(got, QStringList({QStringLiteral("kept"), QStringLiteral("kept"), QStringLiteral("kept")}));
}

// A capture that knows whether it is destroyed once.
class Tracked {
public:
    explicit Tracked(std::set<const Tracked*>& alive) : alive_(&alive) { alive_->insert(this); }
    Tracked(const Tracked& other) : alive_(other.alive_) { alive_->insert(this); }
    ~Tracked() { EXPECT_EQ(alive_->erase(this), 1u) << "destroyed twice"; }

private:
    std::set<const Tracked*>* alive_;
};

TEST(TaskScopeTest, RunKeepsTheCapturesOfItsWorkUntilTheWorkEndsAndDestroysThemOnce)
{
    std::set<const Tracked*> alive;
    Completion<int> write;
    {
        const Tracked capture(alive);
        auto save = [capture, &write]() -> QCoro::Task<int> {
            const int value = co_await write.wait();
            co_return value;
        };
        Trace trace;
        auto owner = std::make_unique<Owner>(trace);
        owner->startWaiting([&]() -> QCoro::Task<> {
            QCoro::Task<int> saving = TaskScope::application().run(save);
            const int saved = co_await std::move(saving);
            EXPECT_EQ(saved, 3);
        });
        write.complete(3);
        EXPECT_TRUE(trace.reachedEnd);
    }
    EXPECT_TRUE(alive.empty());

    // Work handed to a cancelled scope never starts, and its captures still go once.
    TaskScope gone(QStringLiteral("gone"));
    gone.cancel();
    {
        const Tracked capture(alive);
        bool started = false;
        auto never = [capture, &started]() -> QCoro::Task<int> {
            started = true;
            co_return 1;
        };
        QCoro::Task<int> refused = gone.run(std::move(never));
        bool cancelled = false;
        auto awaiting = [&]() -> QCoro::Task<> {
            try {
                co_await std::move(refused);
            } catch (const AwaitedWorkCancelled&) { // the caller's own scope goes on
                cancelled = true;
            }
        };
        awaiting();
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(started);
    }
    EXPECT_TRUE(alive.empty());
}

TEST(TaskScopeTest, AnErrorIsLoggedWithTheOwnerAndACancellationIsNot)
{
    const TaskLog log;
    Completion<void> gate;
    QObject context;
    TaskScope scope(&context);
    scope.start([&]() -> QCoro::Task<> {
        co_await gate.wait();
        throw std::runtime_error("cache step failed: disk I/O error");
    });
    scope.start([&] { return gate.wait(); });
    gate.complete();
    ASSERT_EQ(TaskLog::lines().size(), 1);
    EXPECT_EQ(TaskLog::lines().front(),
              QStringLiteral("QObject: a detached task failed: cache step failed: disk I/O error"));

    Completion<void> never;
    scope.start([&] { return never.wait(); });
    scope.cancel();
    EXPECT_EQ(TaskLog::lines().size(), 1);
}

} // namespace
} // namespace merovin

#include "task_scope_test.moc"
