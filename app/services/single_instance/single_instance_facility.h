#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

// Registers the running instance of this user and carries focus requests to it from later starts.
class SingleInstanceFacility {
public:
    virtual ~SingleInstanceFacility() = default;

    // True when no other running instance is registered; this process is then the registered one and
    // every later test answers true at once. False when another instance is registered: it becomes the
    // target of focusRunningInstance. Fails when the registration itself fails.
    virtual QCoro::Task<bool> isFirstInstance() = 0;

    // Asks the registered instance to come to the front: none when it did, else the reason why not.
    virtual QCoro::Task<std::optional<QString>> focusRunningInstance() = 0;

    // What this process does when a later start asks it to come to the front.
    virtual void setFocusHandler(std::function<void()> handler) = 0;
};

// The facility over a local socket named for this user: "<runtime folder>/<name>" on Linux, a named
// pipe on Windows. Only the same user can connect.
std::unique_ptr<SingleInstanceFacility> createLocalSocketSingleInstance(const QString& name);

} // namespace merovin
