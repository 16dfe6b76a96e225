#include "platform/async/owned_sleeps.h"

#include <utility>
#include <vector>

namespace merovin {

QCoro::Task<> OwnedSleeps::sleep(qint64 delayMs)
{
    if (closed_) {
        co_return;
    }
    const std::uint64_t id = nextId_++;
    Completion<void> woken;
    Pending& pending = pending_[id];
    pending.woken = woken;
    pending.timer = clock_.singleShot(delayMs, [this, id] { wake(id); });
    // Nothing of the set is touched once resumed: it may be gone by then.
    co_await woken.wait();
}

void OwnedSleeps::wake(std::uint64_t id)
{
    const auto found = pending_.find(id);
    if (found == pending_.end()) {
        return;
    }
    Completion<void> woken = found->second.woken;
    pending_.erase(found); // the clock called a copy of this timer's callback: dropping the timer is safe
    woken.complete();
}

void OwnedSleeps::close()
{
    closed_ = true;
    auto pending = std::exchange(pending_, {});
    std::vector<Completion<void>> waking;
    waking.reserve(pending.size());
    for (auto& [id, entry] : pending) {
        entry.timer.cancel();
        waking.push_back(entry.woken);
    }
    for (Completion<void>& woken : waking) {
        woken.complete();
    }
}

} // namespace merovin
