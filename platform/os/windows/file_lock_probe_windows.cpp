#include "platform/os/file_lock_probe.h"

#include "platform/os/windows/wide_text.h"

#include <windows.h>

#include <string>

namespace merovin::os {

namespace {

constexpr DWORD kSharingViolation = 32;
constexpr DWORD kLockViolation = 33;

} // namespace

FileLockProbe probeFileLock(const std::string& path)
{
    FileLockProbe probe;
    const std::wstring wide = wideFromUtf8(path);
    if (wide.empty() || ::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return probe;
    }
    probe.exists = true;
    HANDLE file = ::CreateFileW(wide.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        probe.errorCode = static_cast<int>(::GetLastError());
    } else {
        OVERLAPPED overlapped{};
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                         &overlapped)) {
            ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &overlapped);
            probe.lockable = true;
        } else {
            probe.errorCode = static_cast<int>(::GetLastError());
        }
        ::CloseHandle(file);
    }
    if (!probe.lockable) {
        const DWORD code = static_cast<DWORD>(probe.errorCode);
        probe.inUse = code == kSharingViolation || code == kLockViolation;
        probe.errorText = "OS Error: errno = " + std::to_string(probe.errorCode);
    }
    return probe;
}

} // namespace merovin::os
