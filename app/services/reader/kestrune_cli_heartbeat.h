#pragma once

#include "app/services/reader/bridge_log.h"
#include "app/services/reader/kestrune_cli_channel.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <functional>

namespace merovin {

// The tool's heartbeat, once a minute while it is steady (up, not restarting): a command that held the channel
// over two minutes is cleared and a restart recommended; else the tool's heartbeat reply is logged, and the
// restart it may recommend noted. The beats run in the owner's `tasks`. UI thread only.
class KestruneCliHeartbeat {
public:
    KestruneCliHeartbeat(Clock& clock, BridgeLog& log, KestruneCliChannel& channel, TaskScope& tasks,
                         std::function<bool()> steady);

    // Beats every minute from now on, until stop().
    void start();
    void stop() { timer_.cancel(); }

    bool restartRecommended() const { return restartRecommended_; }
    void forgetRecommendation() { restartRecommended_ = false; }

private:
    QCoro::Task<> beat();
    void log(const QString& message) { log_.write(message); }

    Clock& clock_;
    BridgeLog& log_;
    KestruneCliChannel& channel_;
    TaskScope& tasks_;
    std::function<bool()> steady_;
    TimerHandle timer_;
    bool restartRecommended_ = false;
};

} // namespace merovin
