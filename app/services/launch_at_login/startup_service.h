#pragma once

#include "app/models/startup_state.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

namespace merovin {

class ChannelMessenger;
class RunEntryStore;

// Launch at log-in: a store build asks the host's `merovin/startup_task` channel; a plain install keeps its own
// entry (RunEntryStore). Never fails: a missing or failing channel answers unavailable (logged). Static; UI
// thread only.
class StartupService {
public:
    struct Hooks {
        std::function<bool()> isPackaged;
        std::function<std::unique_ptr<RunEntryStore>()> runEntries;
        std::function<QString()> executablePath;
    };
    static Hooks& hooks();
    static void resetHooks();
    // The host's channels; none: the channel is missing.
    static void setMessenger(ChannelMessenger* messenger);

    static QCoro::Task<StartupState> state();
    static QCoro::Task<bool> isStartupEnabled();
    static QCoro::Task<StartupState> requestEnable();
    static QCoro::Task<StartupState> disable();
    static QCoro::Task<bool> enableStartup();
    static QCoro::Task<bool> disableStartup();
    static QCoro::Task<bool> toggleStartup(bool on);

private:
    static QCoro::Task<StartupState> invoke(QString method);
};

} // namespace merovin
