#pragma once

#include <string>

namespace merovin::os {

// The outcome of trying to lock a file that another process may hold.
struct FileLockProbe {
    bool exists = false;
    bool lockable = false; // an exclusive lock of the whole file was taken and released
    int errorCode = 0;     // the system's error code when it was not
    bool inUse = false;    // the error says another process holds the file
    std::string errorText;
};

// Opens the file for appending, takes an exclusive lock of the whole file without waiting (of every kind
// the system has: on Linux a record lock and a flock, which do not see each other), releases it and
// closes the file.
FileLockProbe probeFileLock(const std::string& path);

} // namespace merovin::os
