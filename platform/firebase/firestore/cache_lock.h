#pragma once

#include <QString>
#include <cstdint>

namespace merovin::firestore {

// An exclusive lock of the cache's LOCK file, held while a client uses the cache, so that another
// process (and a clear operation there) sees the cache as in use. Taken as every kind of lock the system
// has (on Linux a flock and a record lock), so a holder of either kind keeps this one out.
class CacheLock {
public:
    CacheLock() = default;
    ~CacheLock();
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

    // Creates the file when missing; false when another process holds it or it cannot be opened.
    bool acquire(const QString& path);
    void release();
    bool isHeld() const { return handle_ != kNone; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
};

} // namespace merovin::firestore
