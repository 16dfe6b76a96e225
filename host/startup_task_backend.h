#pragma once

// Qt-free: shared by the Windows sources and the channel.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace merovin::host {

inline constexpr const char* kStartupTaskChannelName = "merovin/startup_task";
inline constexpr const char* kStartupTaskId = "MerovinStartup";
inline constexpr unsigned kStartupTaskReplyMessage = 0x8000 + 0x51; // WM_APP + 0x51

enum class StartupTaskOperation { getState = 0, requestEnable = 1, disable = 2 };

std::optional<StartupTaskOperation> startupTaskOperationFromMethod(std::string_view method);

// The answer text for a StartupTaskState value; no state or an unknown one is "unavailable".
const char* startupTaskAnswer(std::optional<int> state);

// One pending call: made on the platform thread, filled on the worker, freed on the platform thread.
struct StartupTaskReply {
    void* pendingResult = nullptr; // owned by the channel; the worker never touches it
    std::string state;
};

// What the channel needs of the operating system.
struct StartupTaskBackend {
    std::function<bool()> hasPackageIdentity;
    // Starts a detached worker that fills the reply and posts it to the window; false when none started.
    std::function<bool(StartupTaskOperation, StartupTaskReply*, void* window)> startWorker;
};

StartupTaskBackend platformStartupTaskBackend();

} // namespace merovin::host
