#pragma once

#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace merovin {

class Clock;
class Preferences;

namespace os {
class ForegroundWindow;
class KeyboardInjector;
} // namespace os

// Types a read into the program in front, followed by Enter, while "keyboard_wedge_enabled" is on: 12 ms
// between code units and before Enter. Answers false (validate as usual) when off, stopped, unavailable,
// or when this program's own window is in front; a typing run also ends as soon as this program comes to
// the front or the service is stopped (sign-out). A typing run is the service's own: it ends when the service
// goes. UI thread; one per run.
class KeyboardWedgeService {
public:
    static constexpr qint64 kPacingMs = 12;

    KeyboardWedgeService(std::shared_ptr<Preferences> preferences, std::shared_ptr<os::KeyboardInjector> injector,
                         std::shared_ptr<os::ForegroundWindow> foreground, Clock* clock = nullptr);
    ~KeyboardWedgeService();

    QCoro::Task<bool> handleScan(QString payload, QString walletType);

    // Sign-out: nothing is typed until resume(); a run in progress ends before its next unit.
    void stop();
    void resume();
    bool isStopped() const { return stopped_; }

private:
    QCoro::Task<bool> typeScan(QString payload, QString walletType);
    void initIfNeeded();
    bool isOwnWindowForeground();
    Clock& clock() const;

    std::shared_ptr<Preferences> preferences_;
    std::shared_ptr<os::KeyboardInjector> injector_;
    std::shared_ptr<os::ForegroundWindow> foreground_;
    Clock* clock_;
    bool initAttempted_ = false;
    std::uint32_t ownPid_ = 0;
    bool stopped_ = false;
    TaskScope scope_{QStringLiteral("KeyboardWedgeService")};
};

} // namespace merovin
