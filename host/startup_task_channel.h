#pragma once

#include "host/startup_task_backend.h"
#include "platform/channel/method_channel.h"

#include <memory>

namespace merovin::host {

// Serves `merovin/startup_task` for the application: getState, requestEnable, disable.
class StartupTaskChannel {
public:
    StartupTaskChannel(ChannelMessenger& messenger, void* windowHandle,
                       StartupTaskBackend backend = platformStartupTaskBackend());
    ~StartupTaskChannel();
    StartupTaskChannel(const StartupTaskChannel&) = delete;
    StartupTaskChannel& operator=(const StartupTaskChannel&) = delete;

    // Answers a reply posted back by a worker and frees it; on the platform thread.
    static void deliverReply(StartupTaskReply* reply);

private:
    void handle(const MethodCall& call, std::unique_ptr<MethodResult> result);

    std::unique_ptr<MethodChannel> channel_;
    void* window_;
    StartupTaskBackend backend_;
    std::unique_ptr<class StartupTaskReplyFilter> replyFilter_;
};

} // namespace merovin::host
