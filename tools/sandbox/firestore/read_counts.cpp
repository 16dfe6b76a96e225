/*
 * Keeps running totals in two nested maps behind one mutex; both add methods check the thread's
 * pause depth before locking, and the snapshots build their JSON under the lock.
 */
#include "tools/sandbox/firestore/read_counts.h"

#include "platform/json/json.h"

namespace merovin::sandbox {

namespace {

// A depth, not a flag, so Paused objects can nest: with two alive it is 2, and counting resumes
// once both are gone.
thread_local int t_paused = 0;

Json jsonOf(const std::map<std::string, std::map<std::string, std::int64_t>>& counts)
{
    Json answer = Json::object();
    for (const auto& [uid, byKey] : counts) {
        Json entry = Json::object();
        for (const auto& [key, count] : byKey) {
            entry[key] = count;
        }
        answer[uid] = std::move(entry);
    }
    return answer;
}

} // namespace

ReadCounts& ReadCounts::instance()
{
    static ReadCounts counts;
    return counts;
}

void ReadCounts::add(const std::string& uid, const char* transport, std::int64_t documents)
{
    // A read of zero documents leaves no entry for its uid.
    if (t_paused > 0 || documents <= 0) {
        return;
    }
    const std::lock_guard lock(mutex_);
    counts_[uid][transport] += documents;
}

void ReadCounts::addRequest(const std::string& uid, const std::string& target)
{
    if (t_paused > 0) {
        return;
    }
    const std::lock_guard lock(mutex_);
    ++requests_[uid][target];
}

Json ReadCounts::snapshot() const
{
    const std::lock_guard lock(mutex_);
    return jsonOf(counts_);
}

Json ReadCounts::requestSnapshot() const
{
    const std::lock_guard lock(mutex_);
    return jsonOf(requests_);
}

void ReadCounts::clear()
{
    // One lock spans both maps, so no add lands between the two clears.
    const std::lock_guard lock(mutex_);
    counts_.clear();
    requests_.clear();
}

ReadCounts::Paused::Paused()
{
    ++t_paused;
}

ReadCounts::Paused::~Paused()
{
    --t_paused;
}

} // namespace merovin::sandbox
