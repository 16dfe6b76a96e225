#pragma once

#include "platform/async/clock.h"
#include "platform/async/completion.h"

#include <QCoroTask>
#include <cstdint>
#include <map>

namespace merovin {

// The sleeps of one owner on a clock: each ends when its time is up, or at once when the owner calls
// close() or the set goes, so no suspended coroutine outlives its owner waiting on a timer; after close()
// a sleep ends at once. Resumed coroutines see their owner closing (they check it after each await). A sleep
// in a task scope that is cancelled ends at once with TaskCancelled. UI thread only.
class OwnedSleeps {
public:
    explicit OwnedSleeps(Clock& clock) : clock_(clock) {}
    ~OwnedSleeps() { close(); }
    OwnedSleeps(const OwnedSleeps&) = delete;
    OwnedSleeps& operator=(const OwnedSleeps&) = delete;

    // Resumes after `delayMs`, or at close(), whichever comes first.
    QCoro::Task<> sleep(qint64 delayMs);
    // Ends every pending sleep now (resuming its coroutine before this returns); later sleeps end at once.
    void close();
    bool isClosed() const { return closed_; }
    int pendingCount() const { return static_cast<int>(pending_.size()); }

private:
    struct Pending {
        Completion<void> woken;
        TimerHandle timer;
    };

    void wake(std::uint64_t id);

    Clock& clock_;
    bool closed_ = false;
    std::uint64_t nextId_ = 0;
    std::map<std::uint64_t, Pending> pending_;
};

} // namespace merovin
