/*
 * Holds an exclusive lock on a file for as long as its handle stays open. acquire never waits: it
 * reports false when the file cannot be opened or is locked elsewhere.
 */
#include "platform/firebase/firestore/cache_lock.h"

#include <windows.h>

namespace merovin::firestore {

CacheLock::~CacheLock()
{
    release();
}

bool CacheLock::acquire(const QString& path)
{
    // A lock already held is given up first, even if the new attempt then fails.
    release();
    const std::wstring wide = path.toStdWString();
    // Sharing lets other holders open the file too, so contention shows at LockFileEx.
    HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    OVERLAPPED overlapped{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &overlapped)) {
        ::CloseHandle(file);
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    return true;
}

void CacheLock::release()
{
    if (handle_ != kNone) {
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = kNone;
    }
}

} // namespace merovin::firestore
