#include "platform/channel/method_channel.h"

#include "platform/async/callback_awaitable.h"

namespace merovin {

MethodResult::MethodResult(Reply reply) : reply_(std::move(reply))
{
}

MethodResult::~MethodResult()
{
    if (reply_) {
        error("no-reply", "The call was dropped without an answer.");
    }
}

void MethodResult::success(Json value)
{
    MethodResponse response;
    response.kind = MethodResponse::Kind::success;
    response.value = std::move(value);
    answer(std::move(response));
}

void MethodResult::error(const std::string& code, const std::string& message, Json details)
{
    MethodResponse response;
    response.kind = MethodResponse::Kind::error;
    response.errorCode = code;
    response.errorMessage = message;
    response.value = std::move(details);
    answer(std::move(response));
}

void MethodResult::notImplemented()
{
    answer(MethodResponse{});
}

void MethodResult::answer(MethodResponse response)
{
    if (!reply_) {
        return; // a second answer is ignored
    }
    auto reply = std::move(reply_);
    reply_ = nullptr;
    reply(std::move(response));
}

void ChannelMessenger::setHandler(const std::string& channel, MethodCallHandler handler)
{
    if (!handler) {
        removeHandler(channel);
        return;
    }
    handlers_[channel] = std::make_shared<MethodCallHandler>(std::move(handler));
}

void ChannelMessenger::removeHandler(const std::string& channel)
{
    handlers_.erase(channel);
}

bool ChannelMessenger::hasHandler(const std::string& channel) const
{
    return handlers_.count(channel) != 0;
}

void ChannelMessenger::send(const std::string& channel, const MethodCall& call, MethodResult::Reply reply)
{
    auto result = std::make_unique<MethodResult>(std::move(reply));
    const auto it = handlers_.find(channel);
    if (it == handlers_.end()) {
        result->notImplemented();
        return;
    }
    // Keep the handler alive even if it removes itself while running.
    const auto handler = it->second;
    (*handler)(call, std::move(result));
}

MethodChannel::MethodChannel(ChannelMessenger& messenger, std::string name)
    : messenger_(messenger), name_(std::move(name))
{
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    messenger_.setHandler(name_, std::move(handler));
}

void MethodChannel::clearMethodCallHandler()
{
    messenger_.removeHandler(name_);
}

void MethodChannel::invokeMethod(const std::string& method, Json arguments, MethodResult::Reply reply)
{
    messenger_.send(name_, MethodCall{method, std::move(arguments)}, std::move(reply));
}

QCoro::Task<MethodResponse> MethodChannel::invoke(std::string method, Json arguments)
{
    // The awaiter is named: GCC 12 destroys an awaited temporary twice.
    CallbackAwaitable<MethodResponse> reply(
        [this, method = std::move(method), arguments = std::move(arguments)](auto done) mutable {
            invokeMethod(method, std::move(arguments), std::move(done));
        });
    co_return co_await reply;
}

} // namespace merovin
