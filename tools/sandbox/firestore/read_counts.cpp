#include "tools/sandbox/firestore/read_counts.h"

namespace merovin::sandbox {

namespace {

thread_local int t_paused = 0;

} // namespace

ReadCounts& ReadCounts::instance()
{
    static ReadCounts counts;
    return counts;
}

void ReadCounts::add(const std::string& uid, const char* transport, std::int64_t documents)
{
    if (t_paused > 0 || documents <= 0) {
        return;
    }
    const std::lock_guard lock(mutex_);
    counts_[uid][transport] += documents;
}

Json ReadCounts::snapshot() const
{
    const std::lock_guard lock(mutex_);
    Json answer = Json::object();
    for (const auto& [uid, byTransport] : counts_) {
        Json entry = Json::object();
        for (const auto& [transport, count] : byTransport) {
            entry[transport] = count;
        }
        answer[uid] = std::move(entry);
    }
    return answer;
}

void ReadCounts::clear()
{
    const std::lock_guard lock(mutex_);
    counts_.clear();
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
