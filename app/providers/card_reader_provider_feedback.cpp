// Scan feedback of the reader state holder: success, error with its LED reset, and the repeat warning.
#include "app/providers/card_reader_provider.h"

#include "app/log/log_categories.h"
#include "app/services/reader/acsvas_service.h"
#include "platform/prefs/preferences.h"

#include <QDebug>

namespace merovin {

namespace {

constexpr qint64 kLedResetDelayMs = 1'500;

} // namespace

QCoro::Task<> CardReaderProvider::resetLedAfter(qint64 delayMs)
{
    co_await sleepFor(delayMs);
    co_await ACSVasService::resetLed();
}

bool CardReaderProvider::readerPresentForFeedback() const
{
    return isConnected_ && !readerIdentifier_.isEmpty();
}

QCoro::Task<> CardReaderProvider::sendPhysicalScanBeep()
{
    co_await ACSVasService::playValidBeep();
}

QCoro::Task<> CardReaderProvider::sendInvalidPassBuzzer()
{
    co_await ACSVasService::playInvalidBeep();
    scope_.start([this] { return resetLedAfter(kLedResetDelayMs); });
}

QCoro::Task<> CardReaderProvider::playBeepForScanResult(bool isValid)
{
    return scope_.run([this, isValid] { return playBeep(isValid); });
}

QCoro::Task<> CardReaderProvider::playBeep(bool isValid)
{
    if (!readerPresentForFeedback()) {
        co_return;
    }
    if (isValid) {
        co_await sendPhysicalScanBeep();
        co_return;
    }
    const bool invalidBeep = !preferences_ || preferences_->getBool(kInvalidPassBeepKey).value_or(true);
    if (invalidBeep) {
        co_await sendInvalidPassBuzzer();
    } else {
        co_await sendPhysicalScanBeep();
    }
}

QCoro::Task<> CardReaderProvider::playRepeatConfirmation(bool isValid)
{
    return scope_.run([this, isValid] { return playRepeat(isValid); });
}

QCoro::Task<> CardReaderProvider::playRepeat(bool isValid)
{
    if (!readerPresentForFeedback()) {
        qCDebug(lcReader).noquote() << "repeat confirmation: no reader connected";
        co_return;
    }
    if (isValid) {
        co_await sendPhysicalScanBeep();
    } else {
        co_await ACSVasService::playWarningBeep();
    }
}

} // namespace merovin
