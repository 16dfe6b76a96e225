/*
 * Checks that ControllerStatusHolder fetches its service anew for each load, keeps old statuses
 * through a failure and fails when there is no service. The scripted service parks each read on a
 * Completion that the test later completes or fails, so a load ends exactly when the test says,
 * without waiting or event pumping.
 */
#include "app/providers/controller_status_holder.h"
#include "app/services/terminals/terminal_service.h"
#include "platform/async/completion.h"
#include "platform/errors/error.h"

#include <QCoroTask>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace merovin {
namespace {

// Answers each status read with what the test completes it with; sends nothing.
class ScriptedTerminalService : public TerminalService {
public:
    ScriptedTerminalService() : TerminalService(AuthedHttp::owner(QStringLiteral("unused"))) {}

    QCoro::Task<ControllerStatuses> controllerStatus() override
    {
        // The stored copy and the awaited one share a single outcome, so completing the vector's
        // entry resumes this read. It is stored before the wait so that the test finds it once
        // reload() returns.
        const Completion<ControllerStatuses> answer;
        answers.push_back(answer);
        ControllerStatuses statuses = co_await answer.wait();
        co_return statuses;
    }

    std::vector<Completion<ControllerStatuses>> answers;
};

ControllerStatuses onlineOnly(const QString& serial)
{
    ControllerStatuses statuses;
    // One controller, marked online; the failure test later looks for this flag to prove the
    // statuses survived.
    statuses.insert(serial, ControllerStatus{true, 1, std::nullopt, std::nullopt});
    return statuses;
}

TEST(ControllerStatusHolder, AsksForTheServiceAtEachLoadAndKeepsTheLastStatusesOnAFailure)
{
    auto service = std::make_shared<ScriptedTerminalService>();
    int asked = 0;
    FinalHolder<ControllerStatusHolder> holder([&]() -> std::shared_ptr<TerminalService> {
        ++asked;
        return service;
    });
    EXPECT_EQ(asked, 0) << "nothing is asked before the first load";

    holder.reload();
    ASSERT_EQ(service->answers.size(), 1u);
    service->answers[0].complete(onlineOnly(QStringLiteral("ZK-1")));
    ASSERT_TRUE(holder.isReady());

    holder.reload();
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(service->answers.size(), 2u);
    // Fails the second read only. The holder turns the http/network code into the unreachable kind
    // and still offers the first read's statuses.
    service->answers[1].fail(std::make_exception_ptr(Error({"http", "network"}, "offline")));
    ASSERT_EQ(holder.state(), OneShotHolder::State::failed);
    EXPECT_EQ(holder.failure()->kind, FailureKind::unreachable);
    ASSERT_TRUE(holder.value().has_value());
    EXPECT_TRUE(holder.value()->value(QStringLiteral("ZK-1")).online);
}

TEST(ControllerStatusHolder, WithoutAServiceTheLoadFails)
{
    // A null service ends the load at once with a code of its own, so the failed state can be
    // checked right after reload().
    FinalHolder<ControllerStatusHolder> holder([]() -> std::shared_ptr<TerminalService> { return nullptr; });
    holder.reload();
    ASSERT_EQ(holder.state(), OneShotHolder::State::failed);
    EXPECT_EQ(holder.failure()->code, (ErrorCode{"terminal_api", "no-session"}));
}

} // namespace
} // namespace merovin
