#include "app/providers/card_reader/card_reader_presence.h"

#include "app/log/log_categories.h"
#include "app/providers/card_reader/card_reader_preferences.h"
#include "app/services/reader/acsvas_service.h"
#include "app/services/reader/kestrune_cli_bridge.h"
#include "platform/json/json.h"
#include "platform/prefs/preferences.h"

#include <QDateTime>
#include <QDebug>

namespace merovin {

namespace {

constexpr qint64 kHintThrottleMs = 3'000;

} // namespace

CardReaderPresence::CardReaderPresence(Clock& clock, const CardReaderLink& link,
                                       std::shared_ptr<Preferences> preferences, Links links)
    : clock_(clock), link_(link), preferences_(std::move(preferences)), links_(std::move(links)),
      phoneIndicator_(clock_)
{
}

void CardReaderPresence::listen()
{
    if (!eventSubscription_) {
        eventSubscription_ = connect(&ACSVasService::bridge(), &KestruneCliBridge::readerEvent, this,
                                     [this](const CliReaderEvent& event) { onCliReaderEvent(event); });
    }
}

void CardReaderPresence::dispose()
{
    absenceRecheckTimer_.cancel();
    presenceEvaluationTimer_.cancel();
    presenceEvaluationScheduled_ = false;
    if (eventSubscription_) {
        disconnect(eventSubscription_);
        eventSubscription_ = {};
    }
    phoneIndicator_.dispose();
    readerMissing_.dispose();
    hintsClosed_ = true;
    scope_.cancel();
}

void CardReaderPresence::noteReaderConnectedHere()
{
    readerSeenHere_ = true;
    readerListed_ = true;
    const qint64 moment = clock_.nowMs();
    if (!readerLastConnectedAt_ || moment - *readerLastConnectedAt_ >= 3'600'000) {
        readerLastConnectedAt_ = moment;
        reader_preferences::saveText(preferences_, reader_preferences::kLastConnectedKey,
                                     QDateTime::fromMSecsSinceEpoch(moment).toString(Qt::ISODateWithMs));
    }
}

void CardReaderPresence::loadReaderLastConnected()
{
    try {
        const auto text = preferences_ ? preferences_->getString(reader_preferences::kLastConnectedKey) : std::nullopt;
        if (text) {
            const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
            readerLastConnectedAt_ =
                parsed.isValid() ? std::optional<qint64>(parsed.toMSecsSinceEpoch()) : std::nullopt;
        }
    } catch (...) {
        // Synchronous: no await in its try.
    }
    syncReaderMissing();
}

void CardReaderPresence::emitHint(ReaderHint hint)
{
    if (hintsClosed_) {
        return;
    }
    const qint64 moment = clock_.nowMs();
    if (const auto last = lastHintAt_.find(hint); last != lastHintAt_.end() && moment - *last < kHintThrottleMs) {
        return;
    }
    lastHintAt_[hint] = moment;
    emit hintRaised(hint);
}

void CardReaderPresence::onCliReaderEvent(const CliReaderEvent& event)
{
    if (link_.stopped) {
        return;
    }
    const qint64 time = event.time.isValid() ? event.time.toMSecsSinceEpoch() : clock_.nowMs();
    switch (event.kind) {
    case CliReaderEventKind::read:
        presenceTracker_.noteRead(time);
        if (event.isPhone) {
            emitHint(ReaderHint::phoneWithoutPass);
        }
        if (!readerListed_) {
            readerListed_ = true;
            syncReaderMissing();
        }
        return;
    case CliReaderEventKind::applePresence:
        presenceTracker_.noteSignal(PresenceSignal::appleCallback, time, event.detail);
        schedulePresenceEvaluation();
        return;
    case CliReaderEventKind::connectFailure:
        presenceTracker_.noteSignal(PresenceSignal::connectFailure, time, event.detail);
        schedulePresenceEvaluation();
        return;
    case CliReaderEventKind::getUidFailed:
        presenceTracker_.noteSignal(PresenceSignal::getUidFailed, time, event.atr);
        schedulePresenceEvaluation();
        return;
    case CliReaderEventKind::vasProtocolError: {
        presenceTracker_.noteSignal(PresenceSignal::vasProtocolError, time, event.detail);
        const QString detail = event.detail.value_or(QString());
        if (detail.endsWith(QStringLiteral("VasCommunicationError")) ||
            detail.endsWith(QStringLiteral("VasDecryptError"))) {
            emitHint(ReaderHint::holdPhoneStill);
        }
        schedulePresenceEvaluation();
        return;
    }
    case CliReaderEventKind::cardReadFailed:
        emitHint(ReaderHint::readFailedTryAgain);
        return;
    case CliReaderEventKind::cardParked:
        emitHint(ReaderHint::cardParked);
        return;
    case CliReaderEventKind::userIntervention:
        emitHint(ReaderHint::unlockPhoneAndRetry);
        return;
    case CliReaderEventKind::readerOffline: {
        const QString detail = event.detail.value_or(QString());
        qCInfo(lcReader).noquote() << QStringLiteral("reader offline (") + detail +
                                          QStringLiteral(
                                              ") — the reader or the Windows Smart Card service dropped out");
        phoneIndicator_.readEnded();
        emitHint(ReaderHint::reconnecting);
        scope_.start([this, detail] { return checkReaderListing(QStringLiteral("fatal SCard code ") + detail); });
        return;
    }
    case CliReaderEventKind::readerRecovered:
        qCInfo(lcReader).noquote() << QStringLiteral("Reader recovered — clearing reader-offline alert");
        emitHint(ReaderHint::recovered);
        return;
    case CliReaderEventKind::phoneDetected:
        phoneIndicator_.phoneDetected();
        return;
    case CliReaderEventKind::readEnded:
        phoneIndicator_.readEnded();
        return;
    }
}

void CardReaderPresence::schedulePresenceEvaluation()
{
    if (presenceEvaluationScheduled_) {
        return;
    }
    presenceEvaluationScheduled_ = true;
    presenceEvaluationTimer_ = clock_.singleShot(0, [this] {
        presenceEvaluationScheduled_ = false;
        scope_.start([this] { return links_.evaluate(QStringLiteral("presence signal")); });
    });
}

void CardReaderPresence::syncReaderMissing()
{
    if (link_.stopped) {
        return;
    }
    const qint64 moment = clock_.nowMs();
    const bool expected = readerExpectedHere(readerSeenHere_, readerLastConnectedAt_, moment);
    const bool missing = link_.connected ? !readerListed_ : true;
    const bool absent = absenceTracker_.update(missing, expected, moment);
    absenceRecheckTimer_.cancel();
    if (const auto left = absenceTracker_.recheckIn(moment, expected)) {
        absenceRecheckTimer_ = clock_.singleShot(*left, [this] { syncReaderMissing(); });
    }
    if (absent == readerMissing_.value()) {
        return;
    }
    readerMissing_.setValue(absent);
    if (absent) {
        const qint64 since = absenceTracker_.missingSince().value_or(moment);
        qCInfo(lcReader).noquote() << QStringLiteral("reader missing for %1s (").arg((moment - since) / 1000) +
                                          (link_.connected ? QStringLiteral("PC/SC lists no reader")
                                                           : QStringLiteral("no reader connected")) +
                                          QStringLiteral(") — still looking for it every 2 s");
    } else {
        qCInfo(lcReader).noquote() << QStringLiteral("reader back");
    }
}

QCoro::Task<> CardReaderPresence::checkReaderListing(QString reason)
{
    co_await clock_.sleep(1'000);
    KestruneCliBridge& bridge = ACSVasService::bridge();
    if (link_.stopped || !link_.connected || !bridge.isInitialized() || bridge.isRestarting() ||
        links_.isRestarting() || links_.isConfiguring()) {
        co_return;
    }
    const auto status = co_await bridge.probeStatus(3'000);
    if (status) {
        co_await noteReaderListing(*status, reason);
    }
}

QCoro::Task<> CardReaderPresence::noteReaderListing(Json status, QString reason)
{
    const auto present = jsonBool(status, "readerPresent");
    if (!present) {
        co_return;
    }
    if (*present) {
        if (!readerListed_) {
            readerListed_ = true;
            syncReaderMissing();
        }
        co_return;
    }
    if (readerListed_) {
        qCInfo(lcReader).noquote() << QStringLiteral("The tool's status: PC/SC lists no reader (") + reason +
                                          QStringLiteral(") — checking again in 3 s");
    }
    readerListed_ = false;
    syncReaderMissing();
    co_await clock_.sleep(3'000);
    KestruneCliBridge& bridge = ACSVasService::bridge();
    if (link_.stopped || !link_.connected || !bridge.isInitialized() || bridge.isRestarting() ||
        links_.isRestarting()) {
        co_return;
    }
    const auto again = co_await bridge.probeStatus(3'000);
    if (!again) {
        co_return;
    }
    const auto presentAgain = jsonBool(*again, "readerPresent");
    if (presentAgain == false) {
        qCInfo(lcReader).noquote() << QStringLiteral("PC/SC still lists no reader (") + reason +
                                          QStringLiteral(") — handling it as disconnected; detection polls every 2 s");
        co_await links_.readerGone();
    } else if (presentAgain == true) {
        readerListed_ = true;
        syncReaderMissing();
    }
}

} // namespace merovin
