/*
 * Decides whether this process is the first to hold a given name, using a named mutex that is
 * never locked. The first process keeps its handle open, and later ones find the name taken.
 */
#include "platform/os/single_instance_lock.h"

#include <windows.h>

#include <string>

namespace merovin::os {

namespace {

std::wstring wideFromUtf8(const std::string& text)
{
    // The length of -1 makes the size count the terminator: "abc" gives 4, and the string is cut
    // back to 3 below. Empty text gives 1 and ends up empty.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 0) {
        return {};
    }
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
}

} // namespace

SingleInstanceLock::SingleInstanceLock(std::string name) : name_(std::move(name)) {}

SingleInstanceLock::~SingleInstanceLock() = default; // the mutex disappears when the process ends

SingleInstanceVerdict SingleInstanceLock::acquire()
{
    // Without this a second call would find the process's own mutex and report a second instance.
    if (handle_ != 0) {
        return SingleInstanceVerdict::firstInstance;
    }
    const std::wstring name = wideFromUtf8(name_);
    if (name.empty()) {
        return SingleInstanceVerdict::unavailable;
    }
    // Asks for less access than CreateMutexW does, so a mutex that may only be waited on is still
    // found.
    if (HANDLE existing = ::OpenMutexW(SYNCHRONIZE, FALSE, name.c_str())) {
        ::CloseHandle(existing);
        return SingleInstanceVerdict::secondInstance;
    }
    HANDLE created = ::CreateMutexW(nullptr, FALSE, name.c_str());
    if (created == nullptr) {
        return SingleInstanceVerdict::unavailable;
    }
    // Another process can create the mutex between the two calls. CreateMutexW then still succeeds
    // with a handle to that one, and only the last error tells, so no other call may come in
    // between.
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(created);
        return SingleInstanceVerdict::secondInstance;
    }
    handle_ = reinterpret_cast<std::intptr_t>(created); // never closed: only its existence counts
    return SingleInstanceVerdict::firstInstance;
}

} // namespace merovin::os
