#pragma once

#include <QCoroTask>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/json/json.h"

namespace merovin {

struct MethodCall {
    std::string method;
    Json arguments;
};

// The answer to one method call.
struct MethodResponse {
    enum class Kind { success, error, notImplemented };

    Kind kind = Kind::notImplemented;
    Json value;               // success value, or error details
    std::string errorCode;    // error only
    std::string errorMessage; // error only

    bool isSuccess() const { return kind == Kind::success; }
};

// The pending result of a call. Answered exactly once; a result dropped unanswered answers an error.
class MethodResult {
public:
    using Reply = std::function<void(MethodResponse)>;

    explicit MethodResult(Reply reply);
    ~MethodResult();
    MethodResult(const MethodResult&) = delete;
    MethodResult& operator=(const MethodResult&) = delete;

    void success(Json value = nullptr);
    void error(const std::string& code, const std::string& message = {}, Json details = nullptr);
    void notImplemented();
    bool answered() const { return !reply_; }

private:
    void answer(MethodResponse response);
    Reply reply_;
};

using MethodCallHandler = std::function<void(const MethodCall&, std::unique_ptr<MethodResult>)>;

// Routes calls between the application and the host by channel name, in process.
class ChannelMessenger {
public:
    void setHandler(const std::string& channel, MethodCallHandler handler);
    void removeHandler(const std::string& channel);
    bool hasHandler(const std::string& channel) const;

    // A channel without a handler answers not-implemented, as a missing plug-in does.
    void send(const std::string& channel, const MethodCall& call, MethodResult::Reply reply);

private:
    std::map<std::string, std::shared_ptr<MethodCallHandler>> handlers_;
};

class MethodChannel {
public:
    MethodChannel(ChannelMessenger& messenger, std::string name);

    const std::string& name() const { return name_; }
    void setMethodCallHandler(MethodCallHandler handler);
    void clearMethodCallHandler();

    void invokeMethod(const std::string& method, Json arguments, MethodResult::Reply reply);
    QCoro::Task<MethodResponse> invoke(std::string method, Json arguments = nullptr);

private:
    ChannelMessenger& messenger_;
    std::string name_;
};

} // namespace merovin
