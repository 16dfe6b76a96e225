/*
 * Types a scanned payload into whichever window is in front, one UTF-16 code unit at a time, and
 * finishes with Enter. handleScan runs typeScan inside scope_; typeScan first checks the stop
 * flag, the user's preference, the injector and the foreground window, then repeats the stop and
 * window checks after each pause. stop() and resume() only flip the shared flag, so a scan in
 * progress notices a stop at its next check.
 */
#include "app/services/wedge/keyboard_wedge_service.h"

#include "app/log/log_categories.h"
#include "app/services/wedge/scanner_preference_service.h"
#include "app/services/wedge/wedge_log_line.h"
#include "platform/async/clock.h"
#include "platform/os/foreground_window.h"
#include "platform/os/keyboard_injector.h"
#include "platform/prefs/preferences.h"

namespace merovin {

KeyboardWedgeService::KeyboardWedgeService(std::shared_ptr<Preferences> preferences,
                                           std::shared_ptr<os::KeyboardInjector> injector,
                                           std::shared_ptr<os::ForegroundWindow> foreground, Clock* clock)
    : preferences_(std::move(preferences)), injector_(std::move(injector)), foreground_(std::move(foreground)),
      clock_(clock)
{
}

KeyboardWedgeService::~KeyboardWedgeService() = default;

Clock& KeyboardWedgeService::clock() const
{
    // A null clock passed to the constructor means the shared instance.
    return clock_ ? *clock_ : Clock::instance();
}

void KeyboardWedgeService::stop()
{
    stopped_ = true;
}

void KeyboardWedgeService::resume()
{
    stopped_ = false;
}

void KeyboardWedgeService::initIfNeeded()
{
    // The process id is looked up once, at the first scan that gets this far; a failed lookup is
    // not repeated.
    if (initAttempted_) {
        return;
    }
    initAttempted_ = true;
    ownPid_ = foreground_ ? foreground_->ownProcessId() : 0;
    if (ownPid_ == 0) {
        qCDebug(lcWedge) << "GetCurrentProcessId failed: no process id";
    } else {
        qCDebug(lcWedge) << "own PID =" << ownPid_;
    }
}

bool KeyboardWedgeService::isOwnWindowForeground()
{
    // With no known process id the answer is false, so typing is not held back by this check.
    if (ownPid_ == 0 || !foreground_) {
        return false;
    }
    const auto front = foreground_->foregroundProcessId();
    return front && *front == ownPid_;
}

QCoro::Task<bool> KeyboardWedgeService::handleScan(QString payload, QString walletType)
{
    return scope_.run([this, payload, walletType] { return typeScan(payload, walletType); });
}

QCoro::Task<bool> KeyboardWedgeService::typeScan(QString payload, QString walletType)
{
    // These checks run before the first key is sent, so a scan refused here leaves no partial text
    // in the target window.
    if (payload.isEmpty() || stopped_) {
        co_return false;
    }
    if (!ScannerPreferenceService::getKeyboardWedgeEnabled(preferences_.get())) {
        co_return false;
    }
    if (!injector_ || !injector_->available()) {
        qCDebug(lcWedge) << "typing unavailable:"
                         << (injector_ ? QString::fromStdString(injector_->unavailableReason()) : QString());
        co_return false;
    }
    initIfNeeded();
    if (isOwnWindowForeground()) {
        qCDebug(lcWedge) << "own app is foreground — skipping injection to avoid typing into our own UI";
        co_return false;
    }
    qCInfo(lcWedge).noquote() << wedgeTypingLogLine(walletType, payload);
    // The local shared_ptr keeps the injector alive across the pauses below.
    const std::shared_ptr<os::KeyboardInjector> injector = injector_;
    Clock& pacing = clock();
    try {
        for (qsizetype i = 0; i < payload.size(); ++i) {
            // The pause comes before each unit but the first, and one more precedes Enter: a
            // payload of AB12 has four pauses in all. A character outside the basic plane takes
            // two units.
            if (i > 0) {
                co_await pacing.sleep(kPacingMs);
                // The user may have switched windows during the pause, so both conditions are read
                // again. Units already typed stay in the target window, and no Enter follows them.
                if (stopped_ || isOwnWindowForeground()) {
                    qCDebug(lcWedge) << "typing ended early after" << i << "code units";
                    co_return false;
                }
            }
            const int sent = injector->sendCodeUnit(payload.at(i).unicode());
            // A code unit counts as fully sent when two input events were accepted.
            if (sent < 2) {
                qCDebug(lcWedge).nospace() << "SendInput dropped a code unit (sent=" << sent
                                           << "/2, GetLastError=" << injector->lastError() << ")";
            }
        }
        co_await pacing.sleep(kPacingMs);
        // Enter could submit a form in this application's own window, so the checks are made once
        // more just before it.
        if (stopped_ || isOwnWindowForeground()) {
            co_return false;
        }
        injector->pressEnter();
    } catch (const std::exception& error) {
        qCDebug(lcWedge) << "SendInput threw:" << error.what();
        co_return false;
    }
    co_return true;
}

} // namespace merovin
