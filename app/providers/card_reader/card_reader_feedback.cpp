#include "app/providers/card_reader/card_reader_feedback.h"

#include "app/log/log_categories.h"
#include "app/providers/card_reader/card_reader_preferences.h"
#include "app/services/reader/acsvas_service.h"
#include "platform/prefs/preferences.h"

#include <QDebug>

namespace merovin {

namespace {

constexpr qint64 kLedResetDelayMs = 1'500;

} // namespace

CardReaderFeedback::CardReaderFeedback(Clock& clock, const CardReaderLink& link,
                                       std::shared_ptr<Preferences> preferences)
    : clock_(clock), link_(link), preferences_(std::move(preferences))
{
}

bool CardReaderFeedback::readerPresent() const
{
    return link_.connected && !link_.identifier.isEmpty();
}

QCoro::Task<> CardReaderFeedback::resetLedAfter(qint64 delayMs)
{
    co_await clock_.sleep(delayMs);
    co_await ACSVasService::resetLed();
}

QCoro::Task<> CardReaderFeedback::sendInvalidPassBuzzer()
{
    co_await ACSVasService::playInvalidBeep();
    scope_.start([this] { return resetLedAfter(kLedResetDelayMs); });
}

QCoro::Task<> CardReaderFeedback::playBeepForScanResult(bool isValid)
{
    return scope_.run([this, isValid] { return playBeep(isValid); });
}

QCoro::Task<> CardReaderFeedback::playBeep(bool isValid)
{
    if (!readerPresent()) {
        co_return;
    }
    if (isValid) {
        co_await ACSVasService::playValidBeep();
        co_return;
    }
    const bool invalidBeep =
        !preferences_ || preferences_->getBool(reader_preferences::kInvalidPassBeepKey).value_or(true);
    if (invalidBeep) {
        co_await sendInvalidPassBuzzer();
    } else {
        co_await ACSVasService::playValidBeep();
    }
}

QCoro::Task<> CardReaderFeedback::playRepeatConfirmation(bool isValid)
{
    return scope_.run([this, isValid] { return playRepeat(isValid); });
}

QCoro::Task<> CardReaderFeedback::playRepeat(bool isValid)
{
    if (!readerPresent()) {
        qCDebug(lcReader).noquote() << "repeat confirmation: no reader connected";
        co_return;
    }
    if (isValid) {
        co_await ACSVasService::playValidBeep();
    } else {
        co_await ACSVasService::playWarningBeep();
    }
}

} // namespace merovin
