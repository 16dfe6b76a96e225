#include "host/startup_task_channel.h"

#include <gtest/gtest.h>

using namespace merovin;
using namespace merovin::host;

namespace {

// The count is kept beside the last response so that a missing or a second answer shows up.
struct Recorded {
    int count = 0;
    MethodResponse last;
};

// The callback holds a reference, so the record has to outlive the call it is passed to.
MethodResult::Reply recordInto(Recorded& recorded)
{
    return [&recorded](MethodResponse response) {
        ++recorded.count;
        recorded.last = std::move(response);
    };
}

TEST(StartupTaskAnswer, MapsEveryState)
{
    EXPECT_STREQ(startupTaskAnswer(0), "disabled");
    EXPECT_STREQ(startupTaskAnswer(1), "disabledByUser");
    EXPECT_STREQ(startupTaskAnswer(2), "enabled");
    EXPECT_STREQ(startupTaskAnswer(3), "disabledByPolicy");
    EXPECT_STREQ(startupTaskAnswer(4), "enabledByPolicy");
    // State 5 and a state that could not be read at all share one answer, while 0 to 4 have their
    // own.
    EXPECT_STREQ(startupTaskAnswer(5), "unavailable");
    EXPECT_STREQ(startupTaskAnswer(std::nullopt), "unavailable");
}

TEST(StartupTaskChannel, UnpackagedProcessAnswersUnavailableAtOnceWithoutWorker)
{
    ChannelMessenger messenger;
    int workers = 0;
    // The worker callable counts its run and reports success without ever delivering, so a call
    // that reached it would stay unanswered.
    StartupTaskChannel channel(messenger, nullptr,
                               {[] { return false; }, [&](auto, auto*, auto*) { return ++workers, true; }});
    MethodChannel app(messenger, kStartupTaskChannelName);
    for (const char* method : {"getState", "requestEnable", "disable"}) {
        // A fresh record for each method keeps the expected count at 1. No event loop runs here,
        // so the answer has to come within invokeMethod().
        Recorded recorded;
        app.invokeMethod(method, nullptr, recordInto(recorded));
        EXPECT_EQ(recorded.count, 1) << method;
        EXPECT_TRUE(recorded.last.isSuccess());
        EXPECT_EQ(recorded.last.value, "unavailable");
    }
    EXPECT_EQ(workers, 0);
}

TEST(StartupTaskChannel, UnknownMethodIsNotImplementedWithoutWorker)
{
    ChannelMessenger messenger;
    int workers = 0;
    // The backend claims to be packaged, so the unknown name is what keeps the worker from
    // starting.
    StartupTaskChannel channel(messenger, nullptr,
                               {[] { return true; }, [&](auto, auto*, auto*) { return ++workers, true; }});
    MethodChannel app(messenger, kStartupTaskChannelName);
    Recorded recorded;
    app.invokeMethod("enable", nullptr, recordInto(recorded));
    EXPECT_EQ(recorded.count, 1);
    EXPECT_EQ(recorded.last.kind, MethodResponse::Kind::notImplemented);
    EXPECT_EQ(workers, 0);
}

TEST(StartupTaskChannel, PackagedCallsAreAnsweredOnceEachInDeliveryOrder)
{
    ChannelMessenger messenger;
    // Holds the operations with their reply objects, as a worker that is still busy would, until
    // the test delivers them.
    std::vector<std::pair<StartupTaskOperation, StartupTaskReply*>> pending;
    StartupTaskChannel channel(messenger, nullptr,
                               {[] { return true; },
                                [&](StartupTaskOperation op, StartupTaskReply* reply, void*) {
                                    pending.emplace_back(op, reply);
                                    return true;
                                }});
    MethodChannel app(messenger, kStartupTaskChannelName);
    Recorded first, second;
    app.invokeMethod("getState", nullptr, recordInto(first));
    app.invokeMethod("disable", nullptr, recordInto(second));
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(first.count + second.count, 0);
    EXPECT_EQ(pending[1].first, StartupTaskOperation::disable);

    // The second call is answered first. deliverReply() is given nothing but the reply, so the
    // reply itself leads to its caller: `disable` gets "disabled" and `getState` gets "enabled",
    // whatever the order.
    pending[1].second->state = startupTaskAnswer(0);
    StartupTaskChannel::deliverReply(pending[1].second);
    pending[0].second->state = startupTaskAnswer(2);
    StartupTaskChannel::deliverReply(pending[0].second);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(first.last.value, "enabled");
    EXPECT_EQ(second.last.value, "disabled");
}

TEST(StartupTaskChannel, WorkerThatCannotStartStillAnswersOnce)
{
    ChannelMessenger messenger;
    // The backend refuses to start a worker and delivers nothing, so the channel has to answer the
    // call itself.
    StartupTaskChannel channel(messenger, nullptr, {[] { return true; }, [](auto, auto*, auto*) { return false; }});
    MethodChannel app(messenger, kStartupTaskChannelName);
    Recorded recorded;
    app.invokeMethod("requestEnable", nullptr, recordInto(recorded));
    EXPECT_EQ(recorded.count, 1);
    EXPECT_EQ(recorded.last.value, "unavailable");
}

TEST(StartupTaskChannel, RemovedChannelNoLongerAnswersItself)
{
    ChannelMessenger messenger;
    {
        // The handler is registered on construction and taken away when the channel goes at the
        // end of this block.
        StartupTaskChannel channel(messenger, nullptr, platformStartupTaskBackend());
        EXPECT_TRUE(messenger.hasHandler(kStartupTaskChannelName));
    }
    EXPECT_FALSE(messenger.hasHandler(kStartupTaskChannelName));
    MethodChannel app(messenger, kStartupTaskChannelName);
    Recorded recorded;
    app.invokeMethod("getState", nullptr, recordInto(recorded));
    // With no handler left under the name, the call is still answered, as not implemented.
    EXPECT_EQ(recorded.last.kind, MethodResponse::Kind::notImplemented);
}

} // namespace
