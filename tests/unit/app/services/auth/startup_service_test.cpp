/*
 * Drives StartupService down its two paths without touching the real system. With packaged_ false
 * it works on a run entry, kept here in memory; with packaged_ true it asks the host over the
 * merovin/startup_task channel, whose replies answer() supplies. The hooks and the messenger are
 * static, so SetUp puts them in before each test and TearDown must take them out again, as they
 * point into the fixture.
 */
#include "app/services/launch_at_login/run_entry_store.h"
#include "app/services/launch_at_login/startup_service.h"
#include "platform/channel/method_channel.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace merovin {
namespace {

using test::runTask;

// Lives outside the store, because the runEntries hook makes a new store at each call; what one
// store writes the next one finds.
struct MemoryRunEntries {
    std::optional<QString> data;
    bool failWrites = false;
};

class MemoryRunEntryStore : public RunEntryStore {
public:
    explicit MemoryRunEntryStore(std::shared_ptr<MemoryRunEntries> state) : state_(std::move(state)) {}
    bool isPresent() override { return state_->data.has_value(); }
    bool write(const QString& executable, QString& error) override
    {
        // A refused write leaves the old data in place and reports through error.
        if (state_->failWrites) {
            error = QStringLiteral("refused");
            return false;
        }
        state_->data = quotedExecutablePath(executable);
        return true;
    }
    bool remove(QString& error) override
    {
        // Removing an absent entry is a failure here, which lets a test tell "removed" from
        // "already gone".
        if (!state_->data) {
            error = QStringLiteral("no entry");
            return false;
        }
        state_->data.reset();
        return true;
    }

private:
    std::shared_ptr<MemoryRunEntries> state_;
};

class StartupServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read through this at call time, so a test can set packaged_ after SetUp has run.
        StartupService::hooks().isPackaged = [this] { return packaged_; };
        StartupService::hooks().runEntries = [this] { return std::make_unique<MemoryRunEntryStore>(entries_); };
        StartupService::hooks().executablePath = [] { return QStringLiteral("/opt/Merovin App/merovin"); };
        StartupService::setMessenger(&messenger_);
    }
    void TearDown() override
    {
        StartupService::resetHooks();
        StartupService::setMessenger(nullptr);
    }
    void answer(std::function<void(const std::string&, MethodResult&)> reply)
    {
        messenger_.setHandler("merovin/startup_task",
                              [reply, this](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                                  // Recorded before the reply, so a call that ends in an error is
                                  // listed too.
                                  calls_.push_back(call.method);
                                  reply(call.method, *result);
                              });
    }

    bool packaged_ = false;
    std::shared_ptr<MemoryRunEntries> entries_ = std::make_shared<MemoryRunEntries>();
    ChannelMessenger messenger_;
    std::vector<std::string> calls_;
};

TEST_F(StartupServiceTest, PlainInstallWritesTheQuotedPathAndReadsItBack)
{
    EXPECT_EQ(runTask(StartupService::state()), StartupState::disabled);
    EXPECT_EQ(runTask(StartupService::requestEnable()), StartupState::enabled);
    EXPECT_EQ(entries_->data, QStringLiteral("\"/opt/Merovin App/merovin\""));
    EXPECT_EQ(runTask(StartupService::state()), StartupState::enabled);
    EXPECT_EQ(runTask(StartupService::disable()), StartupState::disabled);
    // The entry went with the disable() above, so this second removal gives false, while disable()
    // reports the resulting state, which is still disabled.
    EXPECT_FALSE(runTask(StartupService::disableStartup())) << "nothing left to remove";
    EXPECT_EQ(runTask(StartupService::disable()), StartupState::disabled);
    entries_->failWrites = true;
    EXPECT_FALSE(runTask(StartupService::toggleStartup(true)));
    EXPECT_TRUE(calls_.empty()) << "a plain install never asks the host";
}

TEST_F(StartupServiceTest, StoreBuildAsksTheHostChannel)
{
    packaged_ = true;
    answer([](const std::string& method, MethodResult& result) {
        if (method == "getState") {
            result.success("enabledByPolicy");
        } else if (method == "requestEnable") {
            result.success("disabledByUser");
        } else {
            result.error("E_FAIL", "refused");
        }
    });
    // Enabled by policy is folded into enabled, whereas a user's refusal keeps its own state
    // below.
    EXPECT_EQ(runTask(StartupService::state()), StartupState::enabled);
    EXPECT_EQ(runTask(StartupService::requestEnable()), StartupState::disabledByUser);
    EXPECT_FALSE(runTask(StartupService::enableStartup()));
    EXPECT_EQ(runTask(StartupService::disable()), StartupState::unavailable) << "a host error";
    EXPECT_FALSE(runTask(StartupService::disableStartup()));
    EXPECT_FALSE(entries_->data) << "a store build never writes its own entry";

    messenger_.removeHandler("merovin/startup_task");
    EXPECT_EQ(runTask(StartupService::state()), StartupState::unavailable) << "no channel";
    // Without a messenger the answer is the same as without a handler.
    StartupService::setMessenger(nullptr);
    EXPECT_EQ(runTask(StartupService::state()), StartupState::unavailable);
}

} // namespace
} // namespace merovin
