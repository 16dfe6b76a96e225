#pragma once

#include "app/services/reader/kestrune_cli_channel_host.h"
#include "platform/process/fakes/fake_child_process.h"

#include <QStringList>

namespace merovin {

// A running tool as the channel sees it; restarts asked for are only noted.
class FakeChannelHost : public KestruneCliChannelHost {
public:
    ChildProcess* process() const override { return tool; }
    qint64 currentPid() const override { return tool ? tool->processId() : 0; }
    bool isInitialized() const override { return up; }
    bool initializedFlag() const override { return up; }
    std::optional<Completion<bool>> startInFlight() const override { return std::nullopt; }
    bool isRestarting() const override { return false; }
    bool isTearingDown() const override { return false; }
    void markNotRunning() override { up = false; }
    bool inlineRestartAllowed(const QString&) override { return restartAllowed; }
    void restartSoon(QString reason) override { restarts << reason; }
    void restartSoonUnlessChanged(QString reason) override { restarts << reason; }

    FakeChildProcess* tool = nullptr;
    bool up = true;
    bool restartAllowed = true;
    QStringList restarts;
};

} // namespace merovin
