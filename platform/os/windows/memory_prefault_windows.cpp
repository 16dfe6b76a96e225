#include "platform/os/memory_prefault.h"

namespace merovin {

// The window's memory is left to its first paint.
bool memoryPrefaultAvailable()
{
    return false;
}

bool prefaultWritable(const void*, std::size_t, const std::atomic<bool>&)
{
    return false;
}

} // namespace merovin
