#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

// Registers the running instance of this user and carries focus requests to it from later starts.
class SingleInstanceFacility {
public:
    virtual ~SingleInstanceFacility() = default;

    // True when no other running instance is registered; this process is then the registered one and
    // every later test answers true at once. False when another instance is registered, also when it
    // does not answer (stopped, busy): it becomes the target of focusRunningInstance and keeps its
    // registration, which is replaced only once its process has ended. Fails when the registration
    // itself fails.
    virtual QCoro::Task<bool> isFirstInstance() = 0;

    // Asks the registered instance to come to the front: none when it did, else the reason why not.
    virtual QCoro::Task<std::optional<QString>> focusRunningInstance() = 0;

    // What this process does when a later start asks it to come to the front.
    virtual void setFocusHandler(std::function<void()> handler) = 0;
};

// How long a request waits for the running instance to accept it and to answer it.
struct LocalSocketLimits {
    std::chrono::milliseconds connect{2000};
    std::chrono::milliseconds answer{4000};
};

// The facility over a local socket named for this user: "<runtime folder>/<name>.socket" on Linux, a
// named pipe on Windows. Only the same user can connect.
std::unique_ptr<SingleInstanceFacility> createLocalSocketSingleInstance(const QString& name,
                                                                        LocalSocketLimits limits = {});

} // namespace merovin
