/*
 * Uses the existence of a named mutex as the sign of a running instance. acquire first looks for
 * the mutex, then creates it and keeps the handle, and the mutex is not waited on.
 */
#include "app/services/single_instance/single_instance_lock.h"

#include "platform/os/windows/wide_text.h"

#include <windows.h>

#include <string>

namespace merovin::os {

SingleInstanceLock::SingleInstanceLock(std::string name) : name_(std::move(name))
{
}

SingleInstanceLock::~SingleInstanceLock() = default; // the mutex disappears when the process ends

SingleInstanceVerdict SingleInstanceLock::acquire()
{
    if (handle_ != 0) {
        return SingleInstanceVerdict::firstInstance;
    }
    const std::wstring name = wideFromUtf8(name_);
    if (name.empty()) {
        return SingleInstanceVerdict::unavailable;
    }
    if (HANDLE existing = ::OpenMutexW(SYNCHRONIZE, FALSE, name.c_str())) {
        ::CloseHandle(existing);
        return SingleInstanceVerdict::secondInstance;
    }
    HANDLE created = ::CreateMutexW(nullptr, FALSE, name.c_str());
    if (created == nullptr) {
        return SingleInstanceVerdict::unavailable;
    }
    // Another process may create the mutex after the open above failed. CreateMutexW then returns
    // a handle to that one, which must be closed or it would keep the mutex alive here.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(created);
        return SingleInstanceVerdict::secondInstance;
    }
    handle_ = reinterpret_cast<std::intptr_t>(created); // never closed: only its existence counts
    return SingleInstanceVerdict::firstInstance;
}

} // namespace merovin::os
