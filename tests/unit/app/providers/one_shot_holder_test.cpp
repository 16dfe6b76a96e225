/*
 * Pins down the life cycle of OneShotHolder: superseding, keeping the last value, failing,
 * recovering and being destroyed in the middle of a load. Loads sleep on a FakeClock, so advance()
 * decides when each one finishes and no real time passes. Counters and logs live in shared
 * pointers outside the holder, which lets the tests read them after it is gone.
 */
#include "app/l10n/app_l10n.h"
#include "app/l10n/app_localizations.h"
#include "app/providers/one_shot_holder.h"
#include "platform/async/fakes/fake_clock.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace merovin {
namespace {

// What the loads of a test did, kept outside the holder, which may be gone.
struct Loads {
    int started = 0;
    int cancelled = 0;
};

// The n-th load sleeps `delays[n]` ms, then answers n (or throws what `failWith` makes of it).
struct Script {
    std::vector<qint64> delays;
    std::function<void(int)> failWith;
};

// Builds the load function for a holder. The clock is captured by reference and must outlive the
// holder, while the script and the shared counters are held by the function itself.
OneShotHolderOf<int>::Load scripted(FakeClock& clock, Script script, std::shared_ptr<Loads> loads)
{
    return [&clock, script, loads]() -> QCoro::Task<int> {
        // Taken before the first suspension, so each load keeps its own number even when another
        // starts while it sleeps.
        const int number = loads->started++;
        try {
            // A load beyond the end of the delays makes at() throw, so an unplanned reload shows
            // up as a failed load.
            co_await clock.sleep(script.delays.at(static_cast<size_t>(number)));
        } catch (const TaskCancelled&) {
            // Counts the cancellation, then passes it on so that the load still ends as cancelled
            // and returns no number.
            ++loads->cancelled;
            throw;
        }
        if (script.failWith) {
            script.failWith(number);
        }
        co_return number;
    };
}

TEST(OneShotHolder, ASupersededReloadsResultNeverLands)
{
    FakeClock clock;
    auto loads = std::make_shared<Loads>();
    OneShotHolderOf<int> holder(QStringLiteral("Numbers"), scripted(clock, {{300, 100}, {}}, loads));
    QSignalSpy changes(&holder, &OneShotHolder::changed);
    // Load 0 would finish at 300 ms. The reload at 50 ms cancels it and starts load 1, due at 150
    // ms, which is where the next advance of 100 stops.
    holder.reload();
    EXPECT_TRUE(holder.isLoading());
    clock.advance(50);
    holder.reload();
    EXPECT_EQ(loads->cancelled, 1);
    clock.advance(100);
    ASSERT_TRUE(holder.isReady());
    EXPECT_EQ(holder.value(), 1);
    // Moves on to 650 ms, well past the 300 ms at which load 0 would have answered.
    clock.advance(500);
    EXPECT_EQ(holder.value(), 1);
    EXPECT_EQ(changes.count(), 3); // loading, loading again, ready
}

TEST(OneShotHolder, AReloadKeepsTheValueUntilTheNewOneArrives)
{
    FakeClock clock;
    auto loads = std::make_shared<Loads>();
    OneShotHolderOf<int> holder(QStringLiteral("Numbers"), scripted(clock, {{10, 10}, {}}, loads));
    holder.reload();
    clock.advance(10);
    holder.reload();
    EXPECT_TRUE(holder.isLoading());
    // The value is still load 0's answer while load 1 sleeps, so loading and having a value can be
    // true together.
    EXPECT_EQ(holder.value(), 0);
    clock.advance(10);
    EXPECT_EQ(holder.value(), 1);
}

TEST(OneShotHolder, AFailureCarriesItsCodeKindAndTheTableText)
{
    // The expected texts come from the same locale's catalogue, so the cases hold whatever the
    // wording or language is.
    const std::unique_ptr<AppLocalizations> catalogue = lookupAppLocalizations(AppL10n::locale());
    const AppLocalizations& texts = *catalogue;
    struct Case {
        const char* name;
        std::function<void(int)> fail;
        ErrorCode code;
        FailureKind kind;
        QString text;
    };
    // The first two cases differ only in their error code, and that alone picks the kind and text.
    // The last two carry no code and fall back to an empty one; throwing an int shows that values
    // not derived from std::exception are caught too.
    const Case cases[] = {
        {"unreachable store",
         [](int) {
             throw Error({"cloud_firestore", "unavailable"}, "down");
         },
         {"cloud_firestore", "unavailable"},
         FailureKind::unreachable,
         texts.authNetworkError()},
        {"refused",
         [](int) {
             throw Error({"cloud_firestore", "permission-denied"}, "Exception: not yours");
         },
         {"cloud_firestore", "permission-denied"},
         FailureKind::permissionDenied,
         texts.campaignPermissionMissing()},
        {"without a code",
         [](int) { throw std::runtime_error("Exception: broken"); },
         {},
         FailureKind::other,
         texts.somethingWentWrong()},
        {"a thrown value of no exception type",
         [](int) { throw 7; },
         {},
         FailureKind::other,
         texts.somethingWentWrong()},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        FakeClock clock;
        auto loads = std::make_shared<Loads>();
        OneShotHolderOf<int> holder(QStringLiteral("Numbers"), scripted(clock, {{10}, item.fail}, loads));
        holder.reload();
        clock.advance(10);
        ASSERT_EQ(holder.state(), OneShotHolder::State::failed);
        ASSERT_TRUE(holder.failure().has_value());
        EXPECT_EQ(holder.failure()->code, item.code);
        EXPECT_EQ(holder.failure()->kind, item.kind);
        EXPECT_EQ(holder.failure()->text, item.text);
        // This was the first load, so there is no earlier value to keep.
        EXPECT_FALSE(holder.value().has_value());
    }
}

TEST(OneShotHolder, AReloadAfterAFailureClearsItAndLoads)
{
    FakeClock clock;
    auto loads = std::make_shared<Loads>();
    // Throws for load 0 only, so the second load returns its number, 1.
    const Script script{{10, 10}, [](int n) {
                            if (n == 0) {
                                throw Error({"http", "network"}, "offline");
                            }
                        }};
    OneShotHolderOf<int> holder(QStringLiteral("Numbers"), scripted(clock, script, loads));
    holder.reload();
    clock.advance(10);
    ASSERT_EQ(holder.state(), OneShotHolder::State::failed);
    holder.reload();
    // The failure is cleared when the reload starts, not when it succeeds.
    EXPECT_FALSE(holder.failure().has_value());
    clock.advance(10);
    EXPECT_TRUE(holder.isReady());
    EXPECT_EQ(holder.value(), 1);
}

TEST(OneShotHolder, DestroyingItCancelsItsLoad)
{
    FakeClock clock;
    auto loads = std::make_shared<Loads>();
    auto holder =
        std::make_unique<OneShotHolderOf<int>>(QStringLiteral("Numbers"), scripted(clock, {{100}, {}}, loads));
    holder->reload();
    holder.reset();
    EXPECT_EQ(loads->cancelled, 1);
    // The cancelled sleep also took its timer off the clock, so nothing is left to resume a
    // destroyed coroutine.
    EXPECT_EQ(clock.pendingTimers(), 0);
    clock.advance(200); // nothing lands on the holder that is gone
}

// Appends `what` to `log` when it goes: marks when a member or a coroutine's frame ended.
struct Marker {
    // Shared ownership keeps the log alive for the destructor, whatever order the other owners go
    // in. A copied Marker would add a second entry, so each one is built in place.
    std::shared_ptr<std::vector<std::string>> log;
    std::string what;
    ~Marker() { log->push_back(what); }
};

// A derived holder whose load and write sleep, with a member of its own: what they touch as they unwind.
class SleepingWriter : public OneShotHolderOf<int> {
public:
    void write()
    {
        // Runs in the holder's scope, which ties the write's lifetime to the holder although
        // nobody awaits it.
        scope().start([this]() -> QCoro::Task<> {
            const Marker unwound{log_, "write ended"};
            co_await clock_.sleep(1000);
            log_->push_back("write resumed");
        });
    }

protected:
    // Being protected, the constructor can only be reached through a derived class such as
    // FinalHolder.
    SleepingWriter(FakeClock& clock, std::shared_ptr<std::vector<std::string>> log)
        : OneShotHolderOf<int>(QStringLiteral("SleepingWriter"),
                               [this]() -> QCoro::Task<int> {
                                   // The lambda is created before log_ and clock_ are initialised,
                                   // but its body first runs at reload(), when both exist.
                                   const Marker unwound{log_, "load ended"};
                                   co_await clock_.sleep(1000);
                                   log_->push_back("load resumed");
                                   co_return 1;
                               }),
          clock_(clock), log_(std::move(log)), member_{log_, "member gone"}
    {
    }

private:
    FakeClock& clock_;
    std::shared_ptr<std::vector<std::string>> log_;
    // Must stay declared after log_, because it is initialised from it; the constructor's own log
    // parameter has been moved from by then.
    Marker member_;
};

TEST(OneShotHolder, DestroyingADerivedHolderEndsItsLoadAndWritesBeforeItsMembersGo)
{
    FakeClock clock;
    auto log = std::make_shared<std::vector<std::string>>();
    auto holder = std::make_unique<FinalHolder<SleepingWriter>>(clock, log);
    holder->reload();
    holder->write();
    holder.reset();
    // Both coroutines unwind while log_ is still there for their markers, and only then does the
    // member go. No "resumed" entry appears, since the sleeps were cancelled and not completed.
    EXPECT_EQ(*log, (std::vector<std::string>{"load ended", "write ended", "member gone"}));
    // Passes the 1000 ms at which both sleeps would have ended, to show that nothing wakes up
    // later.
    clock.advance(2000);
    EXPECT_EQ(log->size(), 3u);
}

} // namespace
} // namespace merovin
