#include "platform/os/memory_prefault.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace merovin {

namespace {

// Pages mapped per call: the call holds the address space's lock for reading, which a thread that maps or
// unmaps memory meanwhile waits for.
constexpr std::size_t kPagesPerStep = 16;

} // namespace

bool memoryPrefaultAvailable()
{
    return true;
}

bool prefaultWritable(const void* begin, std::size_t bytes, const std::atomic<bool>& stop)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    for (std::uintptr_t at = first; at < end && !stop.load(std::memory_order_relaxed);) {
        const std::size_t length = std::min<std::uintptr_t>(kPagesPerStep * page, end - at);
        // Unmapped pages fail the call (ENOMEM); a kernel without it refuses the advice (EINVAL).
        if (::madvise(reinterpret_cast<void*>(at), length, MADV_POPULATE_WRITE) != 0) {
            return false;
        }
        at += length;
    }
    return true;
}

} // namespace merovin
