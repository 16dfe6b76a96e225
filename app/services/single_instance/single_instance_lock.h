#pragma once

#include <cstdint>
#include <string>

namespace merovin::os {

enum class SingleInstanceVerdict { firstInstance, secondInstance, unavailable };

// "firstInstance", "secondInstance" or "unavailable".
const char* verdictName(SingleInstanceVerdict verdict);

// The OS-level lock that tells whether another instance of this user's log-on runs: a named mutex on
// Windows, an exclusively locked file in the user's runtime folder on Linux. Once held it stays held
// until the process ends; only its existence counts.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(std::string name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // firstInstance when this process holds the lock (also on a repeated call), secondInstance when
    // another process holds it, unavailable when it cannot be made. Never fails.
    SingleInstanceVerdict acquire();

    const std::string& name() const { return name_; }
    bool held() const { return handle_ != 0; }

private:
    std::string name_;
    std::intptr_t handle_ = 0;
};

} // namespace merovin::os
