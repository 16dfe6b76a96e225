#pragma once

#include "app/providers/card_reader/card_reader_link.h"
#include "platform/async/clock.h"
#include "platform/async/task_scope.h"

#include <QCoroTask>
#include <QObject>
#include <memory>

namespace merovin {

class Preferences;

// The reader's answer to a scan: the valid beep, the invalid buzzer with its LED reset, the repeat warning;
// nothing while no reader is connected. UI thread only.
class CardReaderFeedback : public QObject {
    Q_OBJECT
public:
    CardReaderFeedback(Clock& clock, const CardReaderLink& link, std::shared_ptr<Preferences> preferences);

    // In this part's scope, awaited from the caller's.
    QCoro::Task<> playBeepForScanResult(bool isValid);
    QCoro::Task<> playRepeatConfirmation(bool isValid);
    // The beep itself, in the caller's scope.
    QCoro::Task<> playBeep(bool isValid);

    void dispose() { scope_.cancel(); }

private:
    bool readerPresent() const;
    QCoro::Task<> playRepeat(bool isValid);
    QCoro::Task<> sendInvalidPassBuzzer();
    QCoro::Task<> resetLedAfter(qint64 delayMs);

    Clock& clock_;
    const CardReaderLink& link_;
    std::shared_ptr<Preferences> preferences_;
    TaskScope scope_{this};
};

} // namespace merovin
