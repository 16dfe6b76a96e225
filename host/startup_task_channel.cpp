/*
 * Serves start-up task calls without blocking the channel's thread. With a package identity, a
 * call's pending result travels in a heap-allocated reply to a worker, which posts it back as a
 * window message. On Windows a native event filter catches that message and passes it to
 * deliverReply, which answers and frees it. Calls that are unknown, lack a package identity or get
 * no worker are answered on the spot.
 */
#include "host/startup_task_channel.h"

#include <QCoreApplication>

#ifdef _WIN32
#include <windows.h>
#include <QAbstractNativeEventFilter>
#endif

namespace merovin::host {

#ifdef _WIN32
// Takes the worker's posted answers off the window's message queue before anything else sees them.
class StartupTaskReplyFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override
    {
        if (eventType != "windows_generic_MSG") {
            return false;
        }
        const auto* msg = static_cast<MSG*>(message);
        if (msg->message != kStartupTaskReplyMessage) {
            return false;
        }
        StartupTaskChannel::deliverReply(reinterpret_cast<StartupTaskReply*>(msg->lParam));
        *result = 0;
        // True ends the message's journey here, so nothing later handles a pointer that has just
        // been freed.
        return true;
    }
};
#else
// An empty but complete type, which the destructor of the unique_ptr member needs on other
// platforms.
class StartupTaskReplyFilter {};
#endif

StartupTaskChannel::StartupTaskChannel(ChannelMessenger& messenger, void* windowHandle, StartupTaskBackend backend)
    : channel_(std::make_unique<MethodChannel>(messenger, kStartupTaskChannelName)), window_(windowHandle),
      backend_(std::move(backend))
{
#ifdef _WIN32
    replyFilter_ = std::make_unique<StartupTaskReplyFilter>();
    // Qt does not take ownership of the filter, so the destructor has to remove it before the
    // member is destroyed.
    QCoreApplication::instance()->installNativeEventFilter(replyFilter_.get());
#endif
    channel_->setMethodCallHandler(
        [this](const MethodCall& call, std::unique_ptr<MethodResult> result) { handle(call, std::move(result)); });
}

StartupTaskChannel::~StartupTaskChannel()
{
    // No call may reach this object once it starts going away.
    channel_->clearMethodCallHandler();
#ifdef _WIN32
    // The application object may already be gone by now, and then there is nothing to remove the
    // filter from.
    if (auto* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(replyFilter_.get());
    }
#endif
    channel_.reset();
}

void StartupTaskChannel::handle(const MethodCall& call, std::unique_ptr<MethodResult> result)
{
    const auto operation = startupTaskOperationFromMethod(call.method);
    if (!operation) {
        result->notImplemented();
        return;
    }
    if (!backend_.hasPackageIdentity || !backend_.hasPackageIdentity()) {
        result->success("unavailable");
        return;
    }
    auto* reply = new StartupTaskReply;
    // From here no smart pointer owns the result; exactly one deliverReply must follow to answer
    // and free it.
    reply->pendingResult = result.release();
    if (!backend_.startWorker || !backend_.startWorker(*operation, reply, window_)) {
        // No worker: the call is still answered exactly once.
        reply->state = startupTaskAnswer(std::nullopt);
        deliverReply(reply);
    }
}

void StartupTaskChannel::deliverReply(StartupTaskReply* reply)
{
    // Both objects are owned before the answer is sent, so they are freed on every way out.
    std::unique_ptr<StartupTaskReply> owned(reply);
    std::unique_ptr<MethodResult> result(static_cast<MethodResult*>(owned->pendingResult));
    if (result) {
        result->success(owned->state);
    }
}

} // namespace merovin::host
