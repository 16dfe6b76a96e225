/*
 * Carries out start-up task operations through the Windows Runtime for a process that runs from a
 * package. Each operation gets a detached thread, so blocking on the asynchronous calls does not
 * hold up the window's thread. The worker writes the answer into the reply and posts the pointer
 * to the window, whose thread then takes it over. A failed operation leaves no state, which reads
 * as "unavailable".
 */
#include "host/startup_task_backend.h"

#include <windows.h>

#include <thread>

#if __has_include(<winrt/Windows.ApplicationModel.h>)
#include <winrt/Windows.ApplicationModel.h>
#include <winrt/Windows.Foundation.h>
#define MEROVIN_HAS_CPPWINRT 1
#endif

namespace merovin::host {

namespace {

constexpr LONG kAppModelErrorNoPackage = 15700;

bool processHasPackageIdentity()
{
    using GetCurrentPackageFullNameFn = LONG(WINAPI*)(UINT32*, PWSTR);
    // Looked up at run time, so the executable still loads where kernel32 does not export the
    // function.
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    const auto query = kernel ? reinterpret_cast<GetCurrentPackageFullNameFn>(
                                    reinterpret_cast<void*>(::GetProcAddress(kernel, "GetCurrentPackageFullName")))
                              : nullptr;
    if (query == nullptr) {
        return false; // before Windows 8 there are no packages
    }
    UINT32 length = 0;
    // With a zero length and no buffer the call only asks for the size. A packaged process gets a
    // "buffer too small" error, so any result but the no-package code counts as packaged.
    return query(&length, nullptr) != kAppModelErrorNoPackage;
}

std::optional<int> runStartupTaskOperation(StartupTaskOperation operation)
{
#ifdef MEROVIN_HAS_CPPWINRT
    using winrt::Windows::ApplicationModel::StartupTask;
    // get() blocks until the operation ends and throws when it fails; runWorker turns the
    // exception into an empty state.
    const StartupTask task = StartupTask::GetAsync(winrt::to_hstring(kStartupTaskId)).get();
    switch (operation) {
    case StartupTaskOperation::requestEnable:
        return static_cast<int>(task.RequestEnableAsync().get());
    case StartupTaskOperation::disable:
        task.Disable();
        return static_cast<int>(task.State());
    case StartupTaskOperation::getState:
        return static_cast<int>(task.State());
    }
    return std::nullopt;
#else
    // Built without the Windows Runtime projection: the start-up task cannot be reached.
    (void)operation;
    return std::nullopt;
#endif
}

void runWorker(StartupTaskOperation operation, StartupTaskReply* reply, HWND window)
{
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    std::optional<int> state;
    if (SUCCEEDED(com)) {
        try {
            state = runStartupTaskOperation(operation);
        } catch (...) {
            state.reset();
        }
    }
    reply->state = startupTaskAnswer(state);
    // The task object died when runStartupTaskOperation returned, so only a plain number is left
    // when COM is closed.
    if (SUCCEEDED(com)) {
        ::CoUninitialize();
    }
    // Once posted, the reply may be freed by the window's thread at any moment; do not touch it
    // after this call.
    if (!::PostMessageW(window, kStartupTaskReplyMessage, 0, reinterpret_cast<LPARAM>(reply))) {
        // The window is gone: the application is shutting down and nobody takes the answer.
    }
}

} // namespace

StartupTaskBackend platformStartupTaskBackend()
{
    return StartupTaskBackend{[] { return processHasPackageIdentity(); },
                              [](StartupTaskOperation operation, StartupTaskReply* reply, void* window) {
                                  try {
                                      // std::thread throws when no thread can be started; false
                                      // then tells the caller that the reply is still its own.
                                      std::thread(runWorker, operation, reply, static_cast<HWND>(window)).detach();
                                      return true;
                                  } catch (...) {
                                      return false;
                                  }
                              }};
}

} // namespace merovin::host
