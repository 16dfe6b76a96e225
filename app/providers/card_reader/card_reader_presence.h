#pragma once

#include "app/models/bool_notifier.h"
#include "app/models/cli_reader_event.h"
#include "app/models/presence_signal_tracker.h"
#include "app/models/reader_absence.h"
#include "app/models/reader_hint.h"
#include "app/providers/card_reader/card_reader_link.h"
#include "app/providers/card_reader/phone_read_indicator.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"
#include "platform/json/json_fwd.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace merovin {

class Preferences;

// What the reader tool's events say of the desk: presence signals for the deaf-reader check, the phone read
// indicator, throttled hints, whether PC/SC still lists the reader and whether the expected reader is
// missing. Emits hintRaised() for each hint that passes the throttle. UI thread only.
class CardReaderPresence : public QObject {
    Q_OBJECT
public:
    // What this part asks of the others.
    struct Links {
        std::function<bool()> isRestarting;
        std::function<bool()> isConfiguring;
        // The reader is gone for good: handled as disconnected.
        std::function<QCoro::Task<>()> readerGone;
        // The presence signals moved: evaluated for the deaf-reader check.
        std::function<QCoro::Task<>(QString trigger)> evaluate;
    };

    CardReaderPresence(Clock& clock, const CardReaderLink& link, std::shared_ptr<Preferences> preferences, Links links);

    // Listens to the bridge's reader events (once).
    void listen();
    void emitHint(ReaderHint hint);
    void syncReaderMissing();
    // Asks the tool whether PC/SC lists the reader, a second later; in the caller's scope.
    QCoro::Task<> checkReaderListing(QString reason);
    QCoro::Task<> noteReaderListing(Json status, QString reason);
    void noteReaderConnectedHere();
    // Reads when the reader was last connected here, from the preferences.
    void loadReaderLastConnected();

    PresenceSignalTracker& tracker() { return presenceTracker_; }
    PhoneReadIndicator& phoneIndicator() { return phoneIndicator_; }
    BoolNotifier& readerMissing() { return readerMissing_; }
    bool hintsClosed() const { return hintsClosed_; }

    // Stops the timers, the event listening and the hints, then ends this part's tasks.
    void dispose();

signals:
    void hintRaised(merovin::ReaderHint hint);

private:
    void onCliReaderEvent(const CliReaderEvent& event);
    void schedulePresenceEvaluation();

    Clock& clock_;
    const CardReaderLink& link_;
    std::shared_ptr<Preferences> preferences_;
    Links links_;
    PresenceSignalTracker presenceTracker_;
    QMetaObject::Connection eventSubscription_;
    bool presenceEvaluationScheduled_ = false;
    TimerHandle presenceEvaluationTimer_;
    PhoneReadIndicator phoneIndicator_;
    ReaderAbsenceTracker absenceTracker_;
    BoolNotifier readerMissing_;
    TimerHandle absenceRecheckTimer_;
    bool readerListed_ = true;
    bool readerSeenHere_ = false;
    std::optional<qint64> readerLastConnectedAt_;
    bool hintsClosed_ = false;
    QMap<ReaderHint, qint64> lastHintAt_;
    TaskScope scope_{this};
};

} // namespace merovin
