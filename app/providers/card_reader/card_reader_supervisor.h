#pragma once

#include "app/models/restart_policy.h"
#include "app/models/suspend_detector.h"
#include "app/providers/card_reader/card_reader_link.h"
#include "app/providers/card_reader/card_reader_read_loop.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace merovin {

class CardReaderConfiguration;
class CardReaderPresence;

// Supervision of the reader tool: the health tick and its watchdog, suspend detection, idle hygiene, the
// deaf-reader evaluation, the checks on window focus, and the supervised restart that defers to a scan in
// progress. UI thread only.
class CardReaderSupervisor : public QObject {
    Q_OBJECT
public:
    // What this part asks of the connection.
    struct Links {
        // Drops the link and connects again.
        std::function<QCoro::Task<>()> reconnect;
        // Connects now, past the auto-connect throttle.
        std::function<QCoro::Task<>()> connectNow;
    };

    CardReaderSupervisor(Clock& clock, const CardReaderLink& link, CardReaderReadLoop& loop,
                         CardReaderConfiguration& configuration, CardReaderPresence& presence, Links links);

    // Starts the health tick, the idle hygiene and the suspend detection (afresh).
    void start();
    void stop();
    void resetHealthFailures() { healthFailures_ = 0; }

    // Restarts the tool, unless a scan or another restart is in the way; `inPollingLoop`: asked by the read
    // loop, which is held rather than stopped meanwhile.
    QCoro::Task<ReaderRestartOutcome> restart(QString reason, bool inPollingLoop = false);
    bool isRestarting() const { return restarting_; }
    QCoro::Task<> evaluatePresence(QString trigger);

    // In this part's scope, awaited from the caller's.
    QCoro::Task<> onWindowFocused();
    void onWindowBlurred();
    // The app raised its own window: the focus that follows needs no check.
    static void noteWindowRaisedByApp();

    void dispose();

private:
    qint64 now() const { return clock_.nowMs(); }
    void startVasRefreshTimer();
    void startSuspendDetection();
    QCoro::Task<> healthTick();
    QCoro::Task<> performHealthCheck();
    QCoro::Task<> checkForSuspend();
    QCoro::Task<> maybeIdleHygieneRefresh();
    QCoro::Task<> onWindowFocusedNow();

    Clock& clock_;
    const CardReaderLink& link_;
    CardReaderReadLoop& loop_;
    CardReaderConfiguration& configuration_;
    CardReaderPresence& presence_;
    Links links_;
    TimerHandle healthTimer_;
    TimerHandle vasRefreshTimer_;
    TimerHandle suspendTimer_;
    int healthFailures_ = 0;
    ReaderRestartPolicy restartPolicy_;
    SuspendDetector suspendDetector_;
    IdleHygienePolicy idlePolicy_;
    std::optional<qint64> lastHygieneRefreshAt_;
    std::optional<qint64> blurredAt_;
    bool restarting_ = false;
    TaskScope scope_{this};
};

} // namespace merovin
