#pragma once

#include <atomic>
#include <cstddef>

namespace merovin {

// Whether prefaultWritable() can map memory ahead on this system.
bool memoryPrefaultAvailable();

// Maps the whole pages inside [begin, begin + bytes) writable ahead of their first write, without touching their
// contents, a few pages at a time until all are mapped or `stop` is set. False when the system cannot, or once a
// part of the range is no longer mapped; nothing is read or written either way.
bool prefaultWritable(const void* begin, std::size_t bytes, const std::atomic<bool>& stop);

} // namespace merovin
