#pragma once

#include "app/models/bool_notifier.h"
#include "platform/async/clock.h"

namespace merovin {

// Whether a phone is being read: shown once a detection lasted 100 ms, ended by the read's end or 5 s after
// the last detection. Timers run on the given clock; UI thread only.
class PhoneReadIndicator {
public:
    static constexpr qint64 kShowDelayMs = 100;
    static constexpr qint64 kAutoEndMs = 5'000;

    explicit PhoneReadIndicator(Clock& clock) : clock_(clock) {}

    BoolNotifier& value() { return value_; }
    void phoneDetected();
    void readEnded();
    void dispose();

private:
    Clock& clock_;
    BoolNotifier value_;
    TimerHandle showTimer_;
    TimerHandle endTimer_;
    bool disposed_ = false;
};

} // namespace merovin
